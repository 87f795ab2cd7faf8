// LoopbackHost: whether the host of an address is this machine: "localhost", "[::1]" (or "::1"), or an IPv4
// address of 127.0.0.0/8 written in four decimal parts, in any case. A name that merely starts like one
// ("127.0.0.1.example.com", "localhost.example.com") is not.
#pragma once

#include <string_view>

namespace sdk {

bool isLoopbackHost(std::string_view host);

}
