#pragma once
// How the messages write a figure.

#include <cstddef>
#include <cstdint>
#include <string>

namespace horumina {

// A count with a comma between thousands: 8,191.
std::string WithCommas(std::size_t n);

// A system's code as its documentation writes it: 0x8007010B.
std::string HexCode(std::uint32_t code);

}  // namespace horumina
