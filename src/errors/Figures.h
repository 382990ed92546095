#pragma once
// How the messages write a figure.

#include <cstddef>
#include <string>

namespace horumina {

// A count with a comma between thousands: 8,191.
std::string WithCommas(std::size_t n);

}  // namespace horumina
