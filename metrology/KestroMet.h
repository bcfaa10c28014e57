#pragma once
// KestroMet: the verification statistics of one verification point.
#include <stdint.h>

#if defined(KESTROMET_BUILD)
#define KESTROMET_API __attribute__((visibility("default")))
#else
#define KESTROMET_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// x1..x3: the three channel results; c: the reference concentration (c > 0, the caller's duty).
// Every output is written on every call.
KESTROMET_API void Muster(double x1, double x2, double x3, double c, double* xsr, double* sx, double* epsilon,
                          double* theta, double* ssum, double* k, double* delta, int32_t* er1, int32_t* er2);

#ifdef __cplusplus
}
#endif
