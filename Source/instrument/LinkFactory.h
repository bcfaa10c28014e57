#pragma once
// A link from its address text, as settings and the command line give it:
//   /dev/rfcomm0, /dev/ttyUSB0, /dev/pts/3, serial:PATH   a serial device
//   tcp:HOST:PORT or HOST:PORT                           a TCP connection
// The in-process link is made by the demo set-up itself, not from text.
#include "Link.h"

#include <memory>

namespace kestro {

// Null with the reason in *error when the text is not a link address.
std::unique_ptr<Link> CreateLink(const QString& address, QString* error = nullptr);

} // namespace kestro
