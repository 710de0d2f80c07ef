#include "data/EdgeTable.h"

#include "data/Elements.h"
#include "data/FileError.h"

#include <charconv>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace vortela {

namespace {

constexpr int EndOfData = 26;
constexpr std::size_t IntegerTextLimit = 32;
constexpr std::size_t RealTextLimit = 64;

// A forward reader over the text that knows its line number and treats CR LF, LF and CR
// alike as one line end.
class EdgeTableReader {
public:
    EdgeTableReader(std::string_view text, std::string fileName)
        : text_(text), fileName_(std::move(fileName)) {}

    bool atEnd() { return peek() == std::char_traits<char>::eof(); }

    // Up to two characters of the current line, with trailing blanks and control characters
    // removed so that "U " names uranium.
    std::string symbolField() {
        std::string field;
        while (field.size() < 2 && !atEnd() && !atLineEnd()) {
            field.push_back(static_cast<char>(get()));
        }
        while (!field.empty() && static_cast<unsigned char>(field.back()) <= 32) {
            field.pop_back();
        }
        return field;
    }

    Real readInteger() {
        const std::string_view text = token(IntegerTextLimit);
        if (text.empty()) {
            return 0;
        }
        long long value = 0;
        const char* first = text.data() + (text.front() == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            throw unreadable(text);
        }
        return static_cast<Real>(value);
    }

    Real readReal() {
        const std::string_view text = token(RealTextLimit);
        if (text.empty()) {
            return 0;
        }
        double value = 0;
        const char* first = text.data() + (text.front() == '+' ? 1 : 0);
        const auto [end, error] =
            std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
        if (error != std::errc() || end != text.data() + text.size() || !isPlainNumber(text)) {
            throw unreadable(text);
        }
        return value;
    }

    void skipRestOfLine() {
        while (!atEnd() && !atLineEnd()) {
            get();
        }
        consumeLineEnd();
    }

private:
    int peek() const {
        if (next_ >= text_.size()) {
            return std::char_traits<char>::eof();
        }
        const int c = static_cast<unsigned char>(text_[next_]);
        return c == EndOfData ? std::char_traits<char>::eof() : c;
    }

    int get() { return static_cast<unsigned char>(text_[next_++]); }

    bool atLineEnd() {
        const int c = peek();
        return c == '\r' || c == '\n';
    }

    void consumeLineEnd() {
        const int c = peek();
        if (c == '\r') {
            get();
            if (peek() == '\n') {
                get();
            }
            ++line_;
        } else if (c == '\n') {
            get();
            ++line_;
        }
    }

    // Passes over characters 0 to 32, line ends included, then takes the following run of
    // characters above 32, at most limit of them. Empty at the end of the data.
    std::string_view token(std::size_t limit) {
        while (!atEnd() && static_cast<unsigned char>(peek()) <= 32) {
            if (atLineEnd()) {
                consumeLineEnd();
            } else {
                get();
            }
        }
        const std::size_t start = next_;
        while (next_ - start < limit && !atEnd() && static_cast<unsigned char>(peek()) > 32) {
            get();
        }
        return text_.substr(start, next_ - start);
    }

    // from_chars also takes "inf", "nan" and hexadecimal forms; the table holds decimals only.
    static bool isPlainNumber(std::string_view text) {
        for (char c : text) {
            const bool allowed =
                (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
            if (!allowed) {
                return false;
            }
        }
        return true;
    }

    FileFormatError unreadable(std::string_view text) const {
        return FileFormatError(fileName_ + ": line " + std::to_string(line_) + ": cannot read \"" +
                               std::string(text) + "\" as a number");
    }

    std::string_view text_;
    std::size_t next_ = 0;
    std::string fileName_;
    int line_ = 1;
};

} // namespace

std::array<Real, EdgeCount> readEdgeEnergies(std::istream& in, const std::string& fileName,
                                             const std::string& symbol) {
    // The table is small; reading it whole spares a stream call per character.
    const std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    return readEdgeEnergies(std::string_view(text), fileName, symbol);
}

std::array<Real, EdgeCount> readEdgeEnergies(std::string_view text, const std::string& fileName,
                                             const std::string& symbol) {
    std::array<Real, EdgeCount> energies{};
    EdgeTableReader reader(text, fileName);
    while (!reader.atEnd()) {
        const std::string field = reader.symbolField();
        reader.readInteger(); // the atomic number, not used
        reader.readReal();    // the atomic mass, not used
        if (asciiUpper(field) == symbol) {
            for (Real& energy : energies) {
                energy = reader.readReal();
            }
            reader.skipRestOfLine();
            break;
        }
        reader.skipRestOfLine();
    }
    return energies;
}

} // namespace vortela
