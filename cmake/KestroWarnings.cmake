# Warnings are on for our own targets; the build stays free of them.
add_library(kestro_warnings INTERFACE)
target_compile_options(kestro_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wno-missing-field-initializers>)
