#pragma once
// Whether the Internet can be reached. Qt's network information backend answers when the system
// has one; otherwise a plain test: an interface other than loopback is up and has an address.
// A server on this machine (a local mirror, a service test) counts as reachable either way.
#include "Server.h"

#include <vector>

namespace kestro::update {

enum class InternetSource { LocalServer, Backend, Interfaces };

bool InternetPresent(const std::vector<Server>& servers, InternetSource* decidedBy = nullptr);
bool IsLocalHost(const std::string& host);

} // namespace kestro::update
