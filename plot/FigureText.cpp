#include "plot/FigureText.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vortela {

namespace {

constexpr double UnitsPerEm = 2048;

// DejaVu Sans's advance widths of the printable ASCII characters, from space to tilde, in
// units of 1/2048 em.
constexpr std::array<std::uint16_t, 95> AsciiAdvances = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

// The other characters a figure writes: primes, the ångström, subscript digits, the minus
// and the multiplication sign, the middle dot, the dashes and mu.
constexpr std::array<std::pair<char32_t, std::uint16_t>, 20> OtherAdvances = {{
    {0x2032, 465}, {0x2033, 765},  {0xC5, 1401},   {0x2080, 821},  {0x2081, 821},
    {0x2082, 821}, {0x2083, 821},  {0x2084, 821},  {0x2085, 821},  {0x2086, 821},
    {0x2087, 821}, {0x2088, 821},  {0x2089, 821},  {0x2212, 1716}, {0xD7, 1716},
    {0xB7, 651},   {0x2013, 1024}, {0x2014, 2048}, {0x3BC, 1303},  {0xE5, 1255},
}};

constexpr std::uint16_t DigitAdvance = 1303;

// The next code point of a UTF-8 text from the byte at, which it moves past the character; a byte
// that starts no valid sequence counts as one character.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = more == 3   ? lead & 0x07u
                    : more == 2 ? lead & 0x0Fu
                    : more == 1 ? lead & 0x1Fu
                                : lead;
    while (more-- > 0 && at < text.size() &&
           (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) {
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    return code;
}

std::uint16_t advanceOf(char32_t code) {
    if (code >= 32 && code < 127) {
        return AsciiAdvances[code - 32];
    }
    for (const auto& [other, advance] : OtherAdvances) {
        if (other == code) {
            return advance;
        }
    }
    return DigitAdvance;
}

} // namespace

double figureTextWidth(std::string_view text, double size) {
    double units = 0;
    for (std::size_t at = 0; at < text.size();) {
        units += advanceOf(nextCodePoint(text, at));
    }
    return units / UnitsPerEm * size;
}

} // namespace vortela
