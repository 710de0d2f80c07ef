/*
 * Turns the text of a scan into a ScanTable, from memory or from a file read in blocks.
 * LineSplitter cuts the bytes into lines and hands them to ScanReader::addLine, which makes each
 * one UTF-8 and passes it to the reader of the layout in force: XDI, plain columns or raw counts.
 * While the layout is still open, lines are kept and later replayed. Rows of the three layouts
 * meet in addRow; finish then names the columns, gathers warnings and settles the energy unit.
 * Broken data throws a ScanError, while lesser oddities become warnings.
 */
#include "scan/ScanFile.h"

#include "data/Elements.h"
#include "data/FileError.h"
#include "data/Utf8.h"
#include "scan/ScanError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

namespace vortela {

namespace {

// Edges an XDI file may name (its field dictionary's list).
constexpr std::array<std::string_view, 28> XdiEdgeNames = {
    "K",  "L",  "L1", "L2", "L3", "M", "M1", "M2", "M3", "M4", "M5", "N",  "N1", "N2",
    "N3", "N4", "N5", "N6", "N7", "O", "O1", "O2", "O3", "O4", "O5", "O6", "O7"};

// Fields every XDI file should carry.
constexpr std::array<std::string_view, 5> RecommendedFields = {
    "Facility.name", "Facility.xray_source", "Beamline.name", "Scan.start_time", "Column.1"};

// Compares ASCII characters by hand, so the answer does not depend on the locale and bytes above
// 127 need no special care.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes ASCII letters only, by the 32 between 'A' and 'a'; the bytes of longer characters stay
// as they are, so an Å in a text survives.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return result;
}

// The text as it can stand inside a one-line message: control bytes become '?', and a long
// text is cut.
std::string shown(std::string_view text) {
    constexpr std::size_t Longest = 60;
    // Index kept is the first byte to be dropped. While that byte is a UTF-8 continuation byte
    // (10xxxxxx) the cut moves left: with a two-byte character at bytes 59 and 60, kept goes from
    // 60 to 59 and the character is dropped whole.
    std::size_t kept = std::min(text.size(), Longest);
    // Never in the middle of a character of several bytes.
    while (kept < text.size() && kept > 0 &&
           (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    std::string result;
    for (char c : text.substr(0, kept)) {
        const auto byte = static_cast<unsigned char>(c);
        result += byte < 32 || byte == 127 ? '?' : c;
    }
    if (text.size() > Longest) {
        result += "...";
    }
    return result;
}

// Cuts text given a block at a time into lines at LF, CR LF or CR; a line may run across blocks.
class LineSplitter {
public:
    // The view given to line points into bytes or pending_ and holds only during the call. For the
    // blocks "a", CR and then LF, "b", the first call reports "a", the second swallows the LF, and
    // "b" waits in pending_ for more text or for end().
    template <class Line> void feed(std::string_view bytes, Line&& line) {
        std::size_t start = 0;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const char c = bytes[k];
            // The flag is a member because a CR LF pair may be split between two blocks. Two CRs
            // in a row still end two lines, so the line numbers stay right.
            const bool afterCarriageReturn = afterCarriageReturn_;
            afterCarriageReturn_ = c == '\r';
            if (c == '\n' && afterCarriageReturn) {
                start = k + 1; // the LF of a CR LF
                continue;
            }
            if (c != '\n' && c != '\r') {
                continue;
            }
            // A line that lies wholly in this block is passed on without a copy.
            if (pending_.empty()) {
                line(bytes.substr(start, k - start));
            } else {
                pending_.append(bytes.substr(start, k - start));
                line(std::string_view(pending_));
                pending_.clear();
            }
            start = k + 1;
        }
        // What follows the last line end begins a line that the next block continues; it is copied
        // because the block's bytes need not outlive this call.
        pending_.append(bytes.substr(start));
    }

    // Must be called after the last block, or a last line without a line end is lost. Text that
    // does end with one leaves pending_ empty, so no extra blank line is reported.
    template <class Line> void end(Line&& line) {
        if (!pending_.empty()) {
            line(std::string_view(pending_));
            pending_.clear();
        }
    }

private:
    std::string pending_;
    bool afterCarriageReturn_ = false;
};

// The words are views into text and live only as long as it does. Callers also subtract their data
// pointers to find where a word starts in the text.
void splitWordsInto(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t k = 0;
    while (k < text.size()) {
        while (k < text.size() && isBlank(text[k])) {
            ++k;
        }
        const std::size_t start = k;
        while (k < text.size() && !isBlank(text[k])) {
            ++k;
        }
        if (k > start) {
            words.push_back(text.substr(start, k - start));
        }
    }
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    splitWordsInto(text, words);
    return words;
}

// A value as short as it can be written and read back: 12.6, 1.5e+06.
std::string numberText(Real value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A number in C notation (a leading + allowed), read whatever the locale; none when the whole
// text is not one.
std::optional<Real> parseNumber(std::string_view text) {
    // from_chars takes no leading plus, so one is removed, but not in front of another sign: "+-5"
    // would otherwise be read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    Real value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12.6eV" fails, as does a value beyond the range of Real.
    // "nan" and "inf" are accepted, which is why callers that need a finite number test for it
    // themselves.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Where the reading is, for messages: "name.xdi: line 12: ".
class Messages {
public:
    // Keeps a reference, so the string must outlive this object; messages show what it holds when
    // they are made.
    explicit Messages(const std::string& fileName) : fileName_(fileName) {}

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw ScanError(ScanErrorKind::Unreadable, at(line) + what);
    }

    std::string at(int line) const {
        return line > 0 ? fileName_ + ": line " + std::to_string(line) + ": " : fileName_ + ": ";
    }

private:
    const std::string& fileName_;
};

// At least two characters are needed, so a lone '-' is not taken for the header-end line.
bool isRunOf(std::string_view text, char c) {
    return text.size() >= 2 &&
           std::all_of(text.begin(), text.end(), [c](char d) { return d == c; });
}

// A line that starts like a number (or a word, which then fails as one) belongs to the data.
bool startsData(char c) {
    return isDigit(c) || isLetter(c) || c == '+' || c == '-' || c == '.';
}

bool isFieldName(std::string_view name) {
    // Exactly one dot, and a letter first: Column.1 and Mono.d_spacing pass, Scan.start.time and
    // 1st.key do not.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view family = name.substr(0, dot);
    const std::string_view key = name.substr(dot + 1);
    const auto isWordCharacter = [](char c) {
        return isLetter(c) || isDigit(c) || c == '_' || c == '-';
    };
    return !family.empty() && isLetter(family.front()) && !key.empty() &&
           std::all_of(family.begin(), family.end(), isWordCharacter) &&
           std::all_of(key.begin(), key.end(), isWordCharacter);
}

// "2001-06-26T22:27:31" (or with a blank for the T), each part in its range.
bool isDateTime(std::string_view text) {
    // The length is tested first, so the fixed positions used below lie inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
        return false;
    }
    const auto part = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t k = at; k < at + length; ++k) {
            if (!isDigit(text[k])) {
                // -1 falls outside each of the ranges tested below, the year's included, so one
                // character that is not a digit fails the whole text.
                return -1;
            }
            value = value * 10 + (text[k] - '0');
        }
        return value;
    };
    const int month = part(5, 2);
    const int day = part(8, 2);
    const int hour = part(11, 2);
    const int minute = part(14, 2);
    const int second = part(17, 2);
    return part(0, 4) >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
}

// "7.00 GeV": a number, then one of the units (any case) when units are given.
bool isQuantity(std::string_view text, std::initializer_list<std::string_view> units) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.empty() || !parseNumber(words.front())) {
        return false;
    }
    // The unit is all that follows the first word, so "degrees K" matches with its blank. A bare
    // number has the empty unit: "295" passes as a temperature, whose list holds an empty text,
    // while "7.00" fails as an energy.
    const std::string unit = words.size() > 1
                                 ? lowered(trimmed(text.substr(words[1].data() - text.data())))
                                 : std::string();
    return std::any_of(units.begin(), units.end(),
                       [&](std::string_view allowed) { return unit == lowered(allowed); });
}

// Header fields with a defined format: warns when one breaks it.
void checkDefinedField(ScanTable& table, const std::string& name, std::string_view value, int line,
                       const Messages& messages) {
    const auto warn = [&](const std::string& what) {
        table.warnings.push_back(messages.at(line) + what);
    };
    // readField passes the name in lower case, so the names compared here must be too. A bad
    // element, edge or spacing also clears what an earlier field of the same name had set: the
    // last one decides.
    if (name == "element.symbol") {
        table.elementSymbol = knownElementSymbol(value);
        if (table.elementSymbol.empty()) {
            warn("Element.symbol \"" + shown(value) + "\" is not an element symbol");
        }
    } else if (name == "element.edge") {
        const std::string edge = asciiUpper(std::string(value));
        if (std::find(XdiEdgeNames.begin(), XdiEdgeNames.end(), edge) != XdiEdgeNames.end()) {
            table.edgeName = edge;
        } else {
            table.edgeName.clear();
            warn("Element.edge \"" + shown(value) + "\" is not an absorption edge");
        }
    } else if (name == "mono.d_spacing") {
        const std::optional<Real> spacing = parseNumber(value);
        if (spacing && std::isfinite(*spacing) && *spacing > 0) {
            table.monoDSpacing = spacing;
        } else {
            table.monoDSpacing.reset();
            warn("Mono.d_spacing \"" + shown(value) + "\" is not a positive number of Å");
        }
    } else if (name == "scan.start_time" || name == "scan.end_time") {
        // From here on the fields are only checked; their text is kept in the table's fields and
        // nothing else is derived from them.
        if (!isDateTime(value)) {
            warn("\"" + shown(value) + "\" is not a date and time such as 2001-06-26T22:27:31");
        }
    } else if (name == "sample.temperature") {
        if (!isQuantity(value, {"", "K", "C", "F", "degrees K", "degrees C", "degrees F"})) {
            warn("Sample.temperature \"" + shown(value) + "\" is not a number of K or °C");
        }
    } else if (name == "facility.energy") {
        if (!isQuantity(value, {"GeV", "MeV"})) {
            warn("Facility.energy \"" + shown(value) + "\" is not a number of GeV or MeV");
        }
    } else if (name == "facility.current") {
        if (!isQuantity(value, {"mA", "A"})) {
            warn("Facility.current \"" + shown(value) + "\" is not a number of mA or A");
        }
    }
}

struct ColumnField {
    std::string name;
    std::string unit;
    int line = 0;
};

// Names the table's columns from the Column.N fields, warning about the gaps and the extras.
void nameColumns(ScanTable& table, const std::map<long long, ColumnField>& columnFields,
                 const Messages& messages) {
    const auto count = static_cast<long long>(table.columns.size());
    std::string unnamed;
    // Columns count from 1 in the file and from 0 in the table. With fields for 1 and 3 of four
    // columns, the others become col2 and col4, and a single warning lists "2, 4".
    for (long long n = 1; n <= count; ++n) {
        ScanColumn& column = table.columns[static_cast<std::size_t>(n - 1)];
        const auto field = columnFields.find(n);
        if (field != columnFields.end()) {
            column.name = field->second.name;
            column.unit = field->second.unit;
        } else {
            column.name = "col" + std::to_string(n);
            unnamed += (unnamed.empty() ? "" : ", ") + std::to_string(n);
        }
    }
    if (!unnamed.empty()) {
        // CalledColN has to stay at the end of the text, as isUnnamedColumnWarning recognises the
        // warning by it.
        table.warnings.push_back(messages.at(0) + "no Column.N field names column " + unnamed +
                                 ", " + std::string(CalledColN));
    }
    for (const auto& [n, field] : columnFields) {
        if (n > count) {
            table.warnings.push_back(messages.at(field.line) + "Column." + std::to_string(n) +
                                     " names a column the data table does not have; ignored");
        }
    }
}

// The separate values of a plain-columns line: split at commas when it has any, else at blanks.
void splitValuesInto(std::string_view text, int line, const Messages& messages,
                     std::vector<std::string_view>& values) {
    // One comma makes commas the only separators: "1, 2 3" gives "1" and "2 3", and in a data row
    // the latter is refused as a number.
    if (text.find(',') == std::string_view::npos) {
        splitWordsInto(text, values);
        return;
    }
    values.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last value comma is npos, so the count is huge and substr stops at the end of
        // the text. A comma that ends the line leaves an empty last value, which fails.
        const std::string_view value = trimmed(text.substr(start, comma - start));
        if (value.empty()) {
            messages.fail(line, "an empty value between commas");
        }
        values.push_back(value);
        if (comma == std::string_view::npos) {
            return;
        }
        start = comma + 1;
    }
}

// Whether the whole line is valid UTF-8 (overlong forms and surrogates count as not).
bool isUtf8(std::string_view text) {
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t length = utf8CharacterLength(text, k);
        // Length 0 marks a broken sequence; leaving at once also keeps the loop from standing
        // still.
        if (length == 0) {
            return false;
        }
        k += length;
    }
    return true;
}

// The line with each byte read as Latin-1, written as UTF-8.
std::string latin1AsUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 8);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else {
            // Codes from 0x80 to 0xFF take two bytes in UTF-8: the top two bits go into the first,
            // the lower six into the second. Å, 0xC5, becomes 0xC3 0x85.
            result += static_cast<char>(0xC0 | (byte >> 6));
            result += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return result;
}

// Reads a scan's text a line at a time in one of its layouts; only the table is kept.
class ScanReader {
public:
    // messages_ refers to the name inside table_, so table_ has to be declared before it and the
    // reader must not be copied or moved. poll is held by reference as well and must outlive the
    // reader.
    ScanReader(const std::string& fileName, ScanLayout layout, const ScanReadingPoll& poll)
        : messages_(table_.fileName), layout_(layout), poll_(poll) {
        table_.fileName = fileName;
        table_.isXdi = layout == ScanLayout::Xdi;
    }

    /// A hint of the text's size in bytes, to keep the columns from growing by copies.
    void expectBytes(std::uint64_t bytes) { expectedBytes_ = bytes; }

    /// The next line of the text, without its line end.
    void addLine(std::string_view text) {
        ++lineNumber_;
        // A line end counts as one byte, even CR LF, since the sum only serves the estimate in
        // reserveRows.
        bytesSeen_ += text.size() + 1;
        // True once every 65536 lines; an exception from poll_ passes through and ends the
        // reading.
        if ((lineNumber_ & 0xFFFF) == 0 && poll_) {
            poll_();
        }
        // Has to live until the method returns, because text and the words cut from it may point
        // into it.
        std::string converted;
        if (!isUtf8(text)) {
            // Each line is judged by itself, so one Latin-1 line does not change how the others
            // are read. finish gives a single warning with the count and the first line's number.
            if (latin1Lines_++ == 0) {
                latin1Line_ = lineNumber_;
            }
            converted = latin1AsUtf8(text);
            text = converted;
        }
        if (layout_ == ScanLayout::Detect) {
            detectFrom(text);
            return;
        }
        readLine(text, lineNumber_);
    }

    /// The table, once every line has been given.
    ScanTable finish() {
        // A text that ended before its layout was clear has its lines still waiting; they must be
        // read before the layout's own finish looks for rows.
        if (layout_ == ScanLayout::Detect) {
            decideLayout();
        }
        switch (layout_) {
        case ScanLayout::Xdi:
            finishXdi();
            break;
        case ScanLayout::PlainColumns:
            finishPlainColumns();
            break;
        case ScanLayout::RawCounts:
            finishRawCounts();
            break;
        case ScanLayout::Detect:
            break;
        }
        if (latin1Lines_ > 0) {
            table_.warnings.push_back(messages_.at(latin1Line_) + std::to_string(latin1Lines_) +
                                      " line(s) that are not UTF-8 text, read as Latin-1");
        }
        // Comes after the layout's finish, since it goes by the name and the unit of the first
        // column.
        guessKiloElectronVolts();
        // The table leaves with its file name, to which messages_ refers, so the reader is spent
        // after this.
        return std::move(table_);
    }

private:
    // Detect keeps the first lines until the layout is clear: XDI by its name or its first
    // line, raw counts by a title, a count and a pair.
    void detectFrom(std::string_view text) {
        // Copied, because the caller's line is gone once this call returns.
        waiting_.emplace_back(text);
        const std::string_view body = trimmed(text);
        if (!body.empty()) {
            heads_.emplace_back(body);
        }
        // An .xdi name or a version line decides at once. Otherwise three non-blank lines are
        // awaited, as looksLikeRawCounts examines the second and the third.
        if (heads_.size() >= 3 || lowered(table_.fileName).ends_with(".xdi") ||
            (heads_.size() == 1 && isXdiVersion(heads_.front()))) {
            decideLayout();
        }
    }

    static bool isXdiVersion(std::string_view head) {
        return !head.empty() && head.front() == '#' &&
               lowered(trimmed(head.substr(1))).starts_with("xdi/");
    }

    bool looksLikeRawCounts() const {
        if (heads_.size() < 3) {
            return false;
        }
        // Matches a text such as "Se foil", "3", "12600 149014": a whole number alone on its line,
        // then two numbers. With "3.5" as second line from_chars stops at the dot, and the text is
        // read as plain columns.
        const std::vector<std::string_view> count = splitWords(heads_[1]);
        const std::vector<std::string_view> pair = splitWords(heads_[2]);
        if (count.size() != 1 || pair.size() != 2 || heads_[1].front() == '#') {
            return false;
        }
        long long points = 0;
        const auto [end, error] =
            std::from_chars(count[0].data(), count[0].data() + count[0].size(), points);
        return error == std::errc() && end == count[0].data() + count[0].size() && points >= 0 &&
               parseNumber(pair[0]) && parseNumber(pair[1]);
    }

    void decideLayout() {
        const bool xdi = lowered(table_.fileName).ends_with(".xdi") ||
                         (!heads_.empty() && isXdiVersion(heads_.front()));
        layout_ = xdi                    ? ScanLayout::Xdi
                  : looksLikeRawCounts() ? ScanLayout::RawCounts
                                         : ScanLayout::PlainColumns;
        table_.isXdi = xdi;
        // The layout is already set at this point, as readLine chooses by it when the kept lines
        // are replayed.
        std::vector<std::string> waiting = std::move(waiting_);
        heads_.clear();
        // The kept lines are the last ones counted: with lineNumber_ at 3 and three lines waiting,
        // the replay numbers them 1, 2 and 3, so messages name their true place.
        int line = lineNumber_ - static_cast<int>(waiting.size());
        for (const std::string& text : waiting) {
            readLine(text, ++line);
        }
    }

    void readLine(std::string_view text, int line) {
        switch (layout_) {
        case ScanLayout::Xdi:
            readXdiLine(text, line);
            break;
        case ScanLayout::PlainColumns:
            readPlainLine(text, line);
            break;
        case ScanLayout::RawCounts:
            readRawLine(text, line);
            break;
        case ScanLayout::Detect:
            break;
        }
    }

    // Adds a row to the table, whose first row fixes the number of columns.
    void addRow(const std::vector<std::string_view>& words, int line) {
        // Columns exist only after a first row, and a row that fails throws, so rowLines.front()
        // is there to be quoted in the message below.
        if (table_.columns.empty()) {
            table_.columns.resize(words.size());
            reserveRows(words);
        } else if (words.size() != table_.columns.size()) {
            messages_.fail(line, std::to_string(words.size()) +
                                     " values where the first data line (line " +
                                     std::to_string(table_.rowLines.front()) + ") has " +
                                     std::to_string(table_.columns.size()));
        }
        // Tested before the values go in, so the row after number MaximumScanPoints is the first
        // one refused.
        if (table_.rowLines.size() >= static_cast<std::size_t>(MaximumScanPoints)) {
            messages_.fail(line, "more than " + std::to_string(MaximumScanPoints) +
                                     " points; a scan may have at most " +
                                     std::to_string(MaximumScanPoints));
        }
        for (std::size_t k = 0; k < words.size(); ++k) {
            table_.columns[k].values.push_back(readValue(words[k], k, line));
        }
        // One entry for each row, in step with the values of every column, which gives the line in
        // the file that a point came from.
        table_.rowLines.push_back(line);
    }

    // Room for as many rows as the text's size allows at the first data line's length.
    void reserveRows(const std::vector<std::string_view>& words) {
        if (expectedBytes_ == 0 || words.empty()) {
            return;
        }
        // Both pointers lie in the same line, so the difference is its length without outer
        // blanks; the line end adds one. "12600 149014" gives 13.
        const std::size_t lineBytes =
            static_cast<std::size_t>(words.back().data() + words.back().size() -
                                     words.front().data()) +
            1;
        // The rest of the text at this line's length: never more values than it has bytes.
        const std::uint64_t rest = expectedBytes_ > bytesSeen_ ? expectedBytes_ - bytesSeen_ : 0;
        // bytesSeen_ already includes this line, so the extra 16 makes room for its row and for
        // some shorter lines to come. With 1300000 bytes left at 13 a line, 100016 rows are
        // reserved, unless the cap, beyond which addRow refuses rows anyway, is lower.
        const std::uint64_t rows =
            std::min<std::uint64_t>(rest / lineBytes + 16, MaximumScanPoints);
        for (ScanColumn& column : table_.columns) {
            column.values.reserve(static_cast<std::size_t>(rows));
        }
        table_.rowLines.reserve(static_cast<std::size_t>(rows));
    }

    // A value of a data row, finite; fails naming the line and the value otherwise.
    Real readValue(std::string_view word, std::size_t column, int line) const {
        const std::optional<Real> value = parseNumber(word);
        if (!value) {
            messages_.fail(line, "column " + std::to_string(column + 1) + " holds \"" +
                                     shown(word) + "\", which is not a number");
        }
        // parseNumber takes "nan" and "inf" as numbers, so they are turned away here with a
        // message of their own.
        if (!std::isfinite(*value)) {
            messages_.fail(line, "column " + std::to_string(column + 1) + " holds \"" +
                                     shown(word) + "\", not a finite number");
        }
        return *value;
    }

    void readXdiLine(std::string_view line, int number);
    void readField(std::string_view body, int line);
    bool labelsNameColumns() const;
    void finishXdi();
    void readPlainLine(std::string_view line, int number);
    void finishPlainColumns();
    void readRawLine(std::string_view line, int number);
    void finishRawCounts();
    void guessKiloElectronVolts();

    ScanTable table_;
    Messages messages_;
    ScanLayout layout_;
    const ScanReadingPoll& poll_;
    // 0 means that no hint was given; the columns then grow as rows arrive.
    std::uint64_t expectedBytes_ = 0;
    std::uint64_t bytesSeen_ = 0;
    int lineNumber_ = 0;
    int latin1Lines_ = 0;
    int latin1Line_ = 0;
    std::vector<std::string> waiting_;    // lines kept while the layout is detected
    std::vector<std::string> heads_;      // their first non-blank ones, trimmed
    // The views point into the line being read and mean nothing once addLine has returned.
    std::vector<std::string_view> words_; // reused for each line

    // XDI
    enum class Section { Version, Fields, Comments, Labels, Data };
    // Moves only forward through the list; Comments and Labels may be skipped.
    Section section_ = Section::Version;
    std::map<long long, ColumnField> columnFields_;
    std::vector<std::string> seenFields_;
    std::vector<std::string> labels_;
    int ignoredLine_ = 0;
    int ignoredCount_ = 0;
    // Lines count from 1, so 0 stands for none seen.
    int strayCommentLine_ = 0;
    bool missingHeaderEnd_ = false;

    // Plain columns
    std::vector<std::string> lastCommentWords_;
    std::vector<std::string> headerWords_;

    // Raw counts
    int rawHeadLines_ = 0;
    long long statedPoints_ = -1;
    int countLine_ = 0;
};

void ScanReader::readXdiLine(std::string_view line, int number) {
    const std::string_view text = trimmed(line);
    if (section_ == Section::Version) {
        // Blank lines may come before the version line; the first line with text must be it.
        if (text.empty()) {
            return;
        }
        std::string_view version = text;
        if (version.starts_with("\xEF\xBB\xBF")) {
            // Drops a UTF-8 byte order mark, which would otherwise hide the '#'.
            version.remove_prefix(3);
        }
        const std::vector<std::string_view> words = version.empty() || version.front() != '#'
                                                        ? std::vector<std::string_view>()
                                                        : splitWords(version.substr(1));
        // In "# XDI/1.0 GSE/1.0" the first word is "XDI/1.0": four characters are compared in any
        // case, and the fifth must be a digit. The size is tested before that fifth character is
        // read.
        if (words.empty() || lowered(words.front().substr(0, 4)) != "xdi/" ||
            words.front().size() < 5 || !isDigit(words.front()[4])) {
            messages_.fail(number, "no XDI version line; an XDI file starts with \"# XDI/1.0\"");
        }
        section_ = Section::Fields;
        return;
    }
    if (text.empty()) {
        return;
    }
    if (text.front() == '#') {
        const std::string_view body = trimmed(text.substr(1));
        switch (section_) {
        case Section::Version:
        case Section::Fields:
        case Section::Comments:
            // Tested first, so a line of dashes ends the header from the fields and from the
            // comments alike.
            if (isRunOf(body, '-')) {
                section_ = Section::Labels;
            } else if (section_ == Section::Fields && body.starts_with("//")) {
                // "# ///", and as many files write it, "# /// User comments ///".
                section_ = Section::Comments;
            } else if (section_ == Section::Comments) {
                // Empty '#' lines are kept among the comments, while among the fields they are
                // passed over.
                table_.comments.emplace_back(body);
            } else if (!body.empty()) {
                readField(body, number);
            }
            break;
        case Section::Labels:
            // The label line; the Column.N fields name the columns when there are any.
            if (labels_.empty()) {
                // The first '#' line with words after the dashes gives the labels; later ones
                // before the data are passed over.
                for (std::string_view word : splitWords(body)) {
                    labels_.emplace_back(word);
                }
            }
            break;
        case Section::Data:
            if (strayCommentLine_ == 0) {
                strayCommentLine_ = number;
            }
            break;
        }
        return;
    }
    // A line starting with a letter goes on to addRow and fails there, while one starting with '!'
    // or '%' is only counted for a warning.
    if (!startsData(text.front())) {
        if (ignoredCount_++ == 0) {
            ignoredLine_ = number;
        }
        return;
    }
    if (section_ != Section::Data) {
        // Reached once, at the first data line: coming straight from the fields or the comments
        // means that the line of dashes never came. After this, '#' lines count as strays and no
        // field is read.
        missingHeaderEnd_ = section_ != Section::Labels;
        section_ = Section::Data;
    }
    splitWordsInto(text, words_);
    addRow(words_, number);
}

void ScanReader::readField(std::string_view body, int line) {
    // The first colon divides the field, so a value such as 2001-06-26T22:27:31 keeps its own.
    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos) {
        messages_.fail(line, "header field \"" + shown(body) +
                                 "\" has no ':' between its name and its value");
    }
    const std::string_view name = trimmed(body.substr(0, colon));
    const std::string_view value = trimmed(body.substr(colon + 1));
    if (!isFieldName(name)) {
        messages_.fail(line,
                       "\"" + shown(name) + "\" is not a header field name of the form Family.Key");
    }
    if (value.empty()) {
        messages_.fail(line, "header field " + shown(name) + " has no value");
    }
    // The table keeps the name as written, while seenFields_ holds it in lower case for finishXdi
    // to look up.
    table_.fields.emplace_back(name, value);
    const std::string key = lowered(name);
    seenFields_.push_back(key);
    if (key.starts_with("column.")) {
        const std::optional<Real> number = parseNumber(key.substr(7));
        // Whole and at most 1e6, so the cast below is exact. Column.2 gives 2; Column.x and
        // Column.1-5 get the warning instead.
        if (number && *number >= 1 && *number <= 1e6 && *number == std::floor(*number)) {
            const std::vector<std::string_view> words = splitWords(value);
            ColumnField field{std::string(words.front()), "", line};
            if (words.size() > 1) {
                // The unit is the whole rest of the value: "i0 counts per s" gives the name i0 and
                // the unit "counts per s".
                field.unit = std::string(trimmed(value.substr(words[1].data() - value.data())));
            }
            // A repeated Column.N replaces the earlier one.
            columnFields_[static_cast<long long>(*number)] = field;
        } else {
            table_.warnings.push_back(messages_.at(line) + shown(name) +
                                      " does not number a column; ignored");
        }
    } else {
        checkDefinedField(table_, key, value, line, messages_);
    }
}

void ScanReader::finishXdi() {
    if (section_ == Section::Version) {
        // Only blank lines came, or none, as any other line would have moved on or failed; the
        // number points just past the end.
        messages_.fail(lineNumber_ + 1,
                       "no XDI version line; an XDI file starts with \"# XDI/1.0\"");
    }
    // The steps below need a first row, since they use rowLines.front() and columns.front().
    if (table_.rowLines.empty()) {
        messages_.fail(0, "no data lines");
    }
    if (ignoredCount_ > 0) {
        table_.warnings.push_back(messages_.at(ignoredLine_) + std::to_string(ignoredCount_) +
                                  " line(s) starting with a character other than '#' ignored");
    }
    if (strayCommentLine_ > 0) {
        table_.warnings.push_back(messages_.at(strayCommentLine_) +
                                  "comment line inside the data table ignored");
    }
    if (missingHeaderEnd_) {
        table_.warnings.push_back(messages_.at(table_.rowLines.front()) +
                                  "no header-end line (#----) before the data");
    }
    const auto seen = [&](std::string_view field) {
        // A field with a bad value counts as seen, so it gets its own warning but is not reported
        // as missing too.
        return std::find(seenFields_.begin(), seenFields_.end(), lowered(field)) !=
               seenFields_.end();
    };
    if (!seen("Element.symbol")) {
        table_.warnings.push_back(messages_.at(0) + "no Element.symbol field");
    }
    if (!seen("Element.edge")) {
        table_.warnings.push_back(messages_.at(0) + "no Element.edge field");
    }
    std::string missing;
    for (std::string_view field : RecommendedFields) {
        // Columns named by the label line need no Column.1 field.
        if (!seen(field) && !(field == "Column.1" && labelsNameColumns())) {
            missing += (missing.empty() ? "" : ", ") + std::string(field);
        }
    }
    if (!missing.empty()) {
        table_.warnings.push_back(messages_.at(0) + "recommended fields missing: " + missing);
    }
    // The names must be set before the check of the first column below, which goes by its name.
    if (labelsNameColumns()) {
        for (std::size_t k = 0; k < labels_.size(); ++k) {
            table_.columns[k].name = labels_[k];
        }
        table_.warnings.push_back(messages_.at(0) +
                                  "no Column.N fields; the label line names the columns");
    } else {
        nameColumns(table_, columnFields_, messages_);
    }

    ScanColumn& abscissa = table_.columns.front();
    const std::string abscissaName = lowered(abscissa.name);
    if (abscissaName == "angle" && !table_.monoDSpacing) {
        table_.warnings.push_back(messages_.at(0) +
                                  "column 1 holds angles but no Mono.d_spacing turns them into "
                                  "energies");
    } else if (abscissaName != "energy" && abscissaName != "angle") {
        table_.warnings.push_back(messages_.at(0) + "column 1, \"" + shown(abscissa.name) +
                                  "\", is neither energy nor angle; read as energy");
    }
}

bool ScanReader::labelsNameColumns() const {
    // One accepted Column.N field turns the label line off, and so does a number of labels that
    // differs from the columns; nameColumns then calls the unnamed ones colN. The answer holds
    // only once a row has fixed the columns.
    return columnFields_.empty() && !labels_.empty() && labels_.size() == table_.columns.size();
}

void ScanReader::readPlainLine(std::string_view line, int number) {
    std::string_view text = line;
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
        // Only a line that is all comment, ahead of the first row, can name columns. Each replaces
        // the one before, even an empty "#". A comment behind values is merely cut off.
        if (table_.rowLines.empty() && trimmed(text.substr(0, hash)).empty()) {
            lastCommentWords_.clear();
            for (std::string_view word : splitWords(text.substr(hash + 1))) {
                lastCommentWords_.emplace_back(word);
            }
        }
        text = text.substr(0, hash);
    }
    text = trimmed(text);
    if (text.empty()) {
        return;
    }
    splitValuesInto(text, number, messages_, words_);
    // A line with no number in it is the heading, but only once: a second one before the data goes
    // to addRow and fails there, with the value named.
    if (table_.rowLines.empty() && headerWords_.empty() &&
        std::none_of(words_.begin(), words_.end(),
                     [](std::string_view value) { return parseNumber(value).has_value(); })) {
        headerWords_.assign(words_.begin(), words_.end());
        return;
    }
    addRow(words_, number);
}

void ScanReader::finishPlainColumns() {
    if (table_.rowLines.empty()) {
        messages_.fail(0, "no data lines");
    }
    const std::size_t count = table_.columns.size();
    // A heading that fits the data wins, then a fitting last comment. When neither fits, names
    // refers to the heading, whose size differs from count, so the loop below falls back to col1,
    // col2 and so on.
    const std::vector<std::string>& names = headerWords_.size() == count        ? headerWords_
                                            : lastCommentWords_.size() == count ? lastCommentWords_
                                                                                : headerWords_;
    if (!headerWords_.empty() && headerWords_.size() != count) {
        table_.warnings.push_back(
            messages_.at(0) + "the heading names " + std::to_string(headerWords_.size()) +
            " columns but the data has " + std::to_string(count) + "; " + std::string(CalledColN));
    }
    for (std::size_t k = 0; k < count; ++k) {
        table_.columns[k].name = names.size() == count ? names[k] : "col" + std::to_string(k + 1);
    }
    // guessKiloElectronVolts takes this unit as a mere default, which it may still change to keV.
    table_.columns.front().unit = "eV";
}

void ScanReader::readRawLine(std::string_view line, int number) {
    const std::string_view text = trimmed(line);
    if (text.empty()) {
        return;
    }
    // Counts non-blank lines only; the first, the title, is passed over unread.
    if (rawHeadLines_ < 2) {
        // The title, then the number of points.
        if (++rawHeadLines_ == 2) {
            long long points = -1;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), points);
            // Detection has tested this line already, so the check matters when the caller asks
            // for this layout outright.
            if (error != std::errc() || end != text.data() + text.size() || points < 0) {
                messages_.fail(number, "\"" + shown(text) +
                                           "\" is not the number of points the title line "
                                           "should be followed by");
            }
            statedPoints_ = points;
            countLine_ = number;
        }
        return;
    }
    splitValuesInto(text, number, messages_, words_);
    // Holding each row to two values is what lets finishRawCounts name columns 0 and 1 without a
    // check.
    if (words_.size() != 2) {
        messages_.fail(number, std::to_string(words_.size()) +
                                   " values where a line holds an energy and its counts");
    }
    addRow(words_, number);
}

void ScanReader::finishRawCounts() {
    if (table_.rowLines.empty()) {
        messages_.fail(0, "no data lines");
    }
    table_.columns[0].name = "energy";
    table_.columns[0].unit = "eV";
    table_.columns[1].name = "counts";
    // A wrong count only warns; the table keeps the rows that were found.
    if (statedPoints_ != static_cast<long long>(table_.rowLines.size())) {
        table_.warnings.push_back(messages_.at(countLine_) + "the file says " +
                                  std::to_string(statedPoints_) + " points but holds " +
                                  std::to_string(table_.rowLines.size()));
    }
}

// Energies given in eV by default but all below 100 are keV: no table starts that low.
void ScanReader::guessKiloElectronVolts() {
    if (table_.columns.empty()) {
        return;
    }
    ScanColumn& energy = table_.columns.front();
    const std::string name = lowered(energy.name);
    // An XDI column without a stated unit is empty here, while the other two layouts set eV
    // themselves.
    const bool defaultUnit = table_.isXdi ? energy.unit.empty() : energy.unit == "eV";
    if (!defaultUnit || name == "angle") {
        return;
    }
    // The finish methods refuse a table without rows, so both iterators point at values.
    const auto [lowest, highest] = std::minmax_element(energy.values.begin(), energy.values.end());
    if (!(*lowest > 0) || !(*highest < 100)) {
        return;
    }
    // Only the unit changes, the values stay: a scan from 12.6 to 13.4 becomes keV, while one
    // energy of 100 or more, or of 0 or less, prevents it.
    energy.unit = "keV";
    table_.warnings.push_back(messages_.at(0) + "the energies run from " + numberText(*lowest) +
                              " to " + numberText(*highest) + ", all below 100: read as keV");
}

} // namespace

std::string knownElementSymbol(std::string_view text) {
    // The comparison is in upper case, so "se", " SE " and "Se" are all returned as Se; an unknown
    // text gives an empty one.
    const std::string upper = asciiUpper(std::string(trimmed(text)));
    for (int z = 1; z <= ElementCount; ++z) {
        if (!upper.empty() && elementSymbol(z) == upper) {
            return spellSymbol(upper);
        }
    }
    return {};
}

ScanTable readScanText(std::string_view text, const std::string& fileName, ScanLayout layout,
                       const ScanReadingPoll& poll) {
    ScanReader reader(fileName, layout, poll);
    // Given before the first line, as room is reserved only when the first row arrives.
    reader.expectBytes(text.size());
    LineSplitter lines;
    const auto add = [&](std::string_view line) { reader.addLine(line); };
    lines.feed(text, add);
    lines.end(add);
    return reader.finish();
}

ScanTable readScanFile(const std::string& path, ScanLayout layout, const ScanReadingPoll& poll) {
    // System calls end a path at its first NUL, so a file other than the one named could be
    // opened.
    if (path.find('\0') != std::string::npos) {
        throw ScanError(ScanErrorKind::Unusable,
                        shown(path) + ": a file name cannot hold a NUL character");
    }
    // Only the last part of the path goes into the messages and into the test for .xdi.
    const std::string name = std::filesystem::path(path).filename().string();
    ScanReader reader(name, layout, poll);
    LineSplitter lines;
    const auto add = [&](std::string_view line) { reader.addLine(line); };
    // Lines that run from one block into the next are joined by the splitter, so the block size
    // has no effect on the table.
    readInBlocks(
        path, name, [&](std::uint64_t size) { reader.expectBytes(size); },
        [&](std::string_view bytes) { lines.feed(bytes, add); });
    lines.end(add);
    return reader.finish();
}

bool isUnnamedColumnWarning(std::string_view warning) {
    // Fits the warnings of both nameColumns and finishPlainColumns, since each of them ends with
    // this text.
    return warning.ends_with(CalledColN);
}

} // namespace vortela
