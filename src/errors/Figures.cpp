#include "errors/Figures.h"

#include <cstdio>

namespace horumina {

std::string WithCommas(std::size_t n)
{
    // Built forward, one character at a time: GCC 12 takes an insert into
    // the string itself for an overlapping copy (-Wrestrict).
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string HexCode(std::uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

}  // namespace horumina
