/*
 * Hands out menu access letters and reads them back, comparing them in lower case throughout.
 */
#include "toolkit/controls/AccessKeys.h"

#include <cctype>

namespace toolkit {

namespace {

char lowered(char c) {
    // The cast is needed because the ctype functions are undefined for negative values other than
    // EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isKeyLetter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::vector<std::string> captionsWithAccessKeys(const std::vector<std::string>& names,
                                                std::string taken) {
    for (char& c : taken) {
        c = lowered(c);
    }
    std::vector<std::string> captions;
    for (const std::string& name : names) {
        std::string caption;
        bool marked = false;
        for (const char c : name) {
            if (!marked && isKeyLetter(c) && taken.find(lowered(c)) == std::string::npos) {
                caption += '&';
                // Blocks the letter for later names: New and Next become &New and N&ext.
                taken += lowered(c);
                marked = true;
            }
            caption += c;
            if (c == '&') {
                caption += '&';
            }
        }
        captions.push_back(caption);
    }
    return captions;
}

char accessKeyOf(const std::string& caption) {
    for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] == '&') {
            if (caption[at + 1] != '&') {
                return lowered(caption[at + 1]);
            }
            // Steps over the second half of a doubled ampersand, or Q&&A would seem to have the
            // key a.
            ++at;
        }
    }
    return 0;
}

} // namespace toolkit
