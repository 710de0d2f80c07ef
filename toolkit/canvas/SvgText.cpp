/*
 * Puts text and colours into the form in which the SVG canvases write them.
 */
#include "toolkit/canvas/SvgText.h"

namespace toolkit {

std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // The cast keeps the bytes of UTF-8 characters from 0x80 up, which would be negative,
            // and so dropped, where char is signed.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') {
                out += c;
            }
        }
    }
    return out;
}

std::string svgColour(Colour colour) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (unsigned char c : {colour.r, colour.g, colour.b}) {
        // High digit first, so 10 gives 0a.
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

} // namespace toolkit
