#include "scan/ScanFile.h"

#include "data/Elements.h"
#include "data/FileError.h"
#include "scan/ScanError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace vortela {

namespace {

// Edges an XDI file may name (its field dictionary's list).
constexpr std::array<std::string_view, 28> XdiEdgeNames = {
    "K",  "L",  "L1", "L2", "L3", "M", "M1", "M2", "M3", "M4", "M5", "N",  "N1", "N2",
    "N3", "N4", "N5", "N6", "N7", "O", "O1", "O2", "O3", "O4", "O5", "O6", "O7"};

// Fields every XDI file should carry.
constexpr std::array<std::string_view, 5> RecommendedFields = {
    "Facility.name", "Facility.xray_source", "Beamline.name", "Scan.start_time", "Column.1"};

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
    std::string result;
    for (char c : text.substr(0, Longest)) {
        const auto byte = static_cast<unsigned char>(c);
        result += byte < 32 || byte == 127 ? '?' : c;
    }
    if (text.size() > Longest) {
        result += "...";
    }
    return result;
}

// The text split into lines at LF, CR LF or CR.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || text[k] == '\r') {
            lines.push_back(text.substr(start, k - start));
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
                ++k;
            }
            start = k + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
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
    return words;
}

// A number in C notation (a leading + allowed), read whatever the locale; none when the whole
// text is not one.
std::optional<Real> parseNumber(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    Real value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Where the reading is, for messages: "name.xdi: line 12: ".
class Messages {
public:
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

// A row of numbers, each finite; fails naming the line and the value otherwise.
std::vector<Real> readRow(const std::vector<std::string_view>& words, int line,
                          const Messages& messages) {
    std::vector<Real> row;
    row.reserve(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::optional<Real> value = parseNumber(words[k]);
        if (!value) {
            messages.fail(line, "column " + std::to_string(k + 1) + " holds \"" + shown(words[k]) +
                                    "\", which is not a number");
        }
        if (!std::isfinite(*value)) {
            messages.fail(line, "column " + std::to_string(k + 1) + " holds \"" + shown(words[k]) +
                                    "\", not a finite number");
        }
        row.push_back(*value);
    }
    return row;
}

// Adds a row to the table, whose first row fixes the number of columns.
void addRow(ScanTable& table, std::vector<Real> row, int line, const Messages& messages) {
    if (table.columns.empty()) {
        table.columns.resize(row.size());
    } else if (row.size() != table.columns.size()) {
        messages.fail(line, std::to_string(row.size()) +
                                " values where the first data line (line " +
                                std::to_string(table.rowLines.front()) + ") has " +
                                std::to_string(table.columns.size()));
    }
    for (std::size_t k = 0; k < row.size(); ++k) {
        table.columns[k].values.push_back(row[k]);
    }
    table.rowLines.push_back(line);
}

bool isRunOf(std::string_view text, char c) {
    return text.size() >= 2 &&
           std::all_of(text.begin(), text.end(), [c](char d) { return d == c; });
}

// A line that starts like a number (or a word, which then fails as one) belongs to the data.
bool startsData(char c) {
    return isDigit(c) || isLetter(c) || c == '+' || c == '-' || c == '.';
}

bool isFieldName(std::string_view name) {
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
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
        return false;
    }
    const auto part = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t k = at; k < at + length; ++k) {
            if (!isDigit(text[k])) {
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

ScanTable readXdi(const std::vector<std::string_view>& lines, ScanTable table,
                  const Messages& messages) {
    enum class Section { Fields, Comments, Labels, Data };
    Section section = Section::Fields;

    std::size_t first = 0;
    while (first < lines.size() && trimmed(lines[first]).empty()) {
        ++first;
    }
    const int versionLine = static_cast<int>(first) + 1;
    {
        std::string_view version = first < lines.size() ? trimmed(lines[first]) : "";
        if (version.starts_with("\xEF\xBB\xBF")) {
            version.remove_prefix(3);
        }
        if (version.empty() || version.front() != '#') {
            messages.fail(versionLine,
                          "no XDI version line; an XDI file starts with \"# XDI/1.0\"");
        }
        const std::vector<std::string_view> words = splitWords(version.substr(1));
        if (words.empty() || lowered(words.front().substr(0, 4)) != "xdi/" ||
            words.front().size() < 5 || !isDigit(words.front()[4])) {
            messages.fail(versionLine,
                          "no XDI version line; an XDI file starts with \"# XDI/1.0\"");
        }
    }

    std::map<long long, ColumnField> columnFields;
    std::vector<std::string> seenFields;
    int ignoredLine = 0;
    int ignoredCount = 0;
    int strayCommentLine = 0;
    bool missingHeaderEnd = false;
    for (std::size_t index = first + 1; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        const std::string_view text = trimmed(lines[index]);
        if (text.empty()) {
            continue;
        }
        if (text.front() == '#') {
            const std::string_view body = trimmed(text.substr(1));
            switch (section) {
            case Section::Fields:
            case Section::Comments:
                if (isRunOf(body, '-')) {
                    section = Section::Labels;
                } else if (section == Section::Fields && isRunOf(body, '/')) {
                    section = Section::Comments;
                } else if (section == Section::Comments) {
                    table.comments.emplace_back(body);
                } else if (!body.empty()) {
                    const std::size_t colon = body.find(':');
                    if (colon == std::string_view::npos) {
                        messages.fail(line, "header field \"" + shown(body) +
                                                "\" has no ':' between its name and its value");
                    }
                    const std::string_view name = trimmed(body.substr(0, colon));
                    const std::string_view value = trimmed(body.substr(colon + 1));
                    if (!isFieldName(name)) {
                        messages.fail(line, "\"" + shown(name) +
                                                "\" is not a header field name of the form "
                                                "Family.Key");
                    }
                    if (value.empty()) {
                        messages.fail(line, "header field " + shown(name) + " has no value");
                    }
                    table.fields.emplace_back(name, value);
                    const std::string key = lowered(name);
                    seenFields.push_back(key);
                    if (key.starts_with("column.")) {
                        const std::optional<Real> number = parseNumber(key.substr(7));
                        if (number && *number >= 1 && *number <= 1e6 &&
                            *number == std::floor(*number)) {
                            const std::vector<std::string_view> words = splitWords(value);
                            ColumnField field{std::string(words.front()), "", line};
                            if (words.size() > 1) {
                                field.unit = std::string(
                                    trimmed(value.substr(words[1].data() - value.data())));
                            }
                            columnFields[static_cast<long long>(*number)] = field;
                        } else {
                            table.warnings.push_back(messages.at(line) + shown(name) +
                                                     " does not number a column; ignored");
                        }
                    } else {
                        checkDefinedField(table, key, value, line, messages);
                    }
                }
                break;
            case Section::Labels:
                break; // the label line; the Column.N fields name the columns
            case Section::Data:
                if (strayCommentLine == 0) {
                    strayCommentLine = line;
                }
                break;
            }
            continue;
        }
        if (!startsData(text.front())) {
            if (ignoredCount++ == 0) {
                ignoredLine = line;
            }
            continue;
        }
        if (section != Section::Data) {
            missingHeaderEnd = section != Section::Labels;
            section = Section::Data;
        }
        addRow(table, readRow(splitWords(text), line, messages), line, messages);
    }

    if (table.rowLines.empty()) {
        messages.fail(0, "no data lines");
    }
    if (ignoredCount > 0) {
        table.warnings.push_back(messages.at(ignoredLine) + std::to_string(ignoredCount) +
                                 " line(s) starting with a character other than '#' ignored");
    }
    if (strayCommentLine > 0) {
        table.warnings.push_back(messages.at(strayCommentLine) +
                                 "comment line inside the data table ignored");
    }
    if (missingHeaderEnd) {
        table.warnings.push_back(messages.at(table.rowLines.front()) +
                                 "no header-end line (#----) before the data");
    }
    const auto seen = [&](std::string_view field) {
        return std::find(seenFields.begin(), seenFields.end(), lowered(field)) != seenFields.end();
    };
    if (!seen("Element.symbol")) {
        table.warnings.push_back(messages.at(0) + "no Element.symbol field");
    }
    if (!seen("Element.edge")) {
        table.warnings.push_back(messages.at(0) + "no Element.edge field");
    }
    std::string missing;
    for (std::string_view field : RecommendedFields) {
        if (!seen(field)) {
            missing += (missing.empty() ? "" : ", ") + std::string(field);
        }
    }
    if (!missing.empty()) {
        table.warnings.push_back(messages.at(0) + "recommended fields missing: " + missing);
    }
    nameColumns(table, columnFields, messages);

    ScanColumn& abscissa = table.columns.front();
    const std::string abscissaName = lowered(abscissa.name);
    if (abscissaName == "angle" && !table.monoDSpacing) {
        table.warnings.push_back(messages.at(0) +
                                 "column 1 holds angles but no Mono.d_spacing turns them into "
                                 "energies");
    } else if (abscissaName != "energy" && abscissaName != "angle") {
        table.warnings.push_back(messages.at(0) + "column 1, \"" + shown(abscissa.name) +
                                 "\", is neither energy nor angle; read as energy");
    }
    return table;
}

// The separate values of a plain-columns line: split at commas when it has any, else at blanks.
std::vector<std::string_view> splitValues(std::string_view text, int line,
                                          const Messages& messages) {
    if (text.find(',') == std::string_view::npos) {
        return splitWords(text);
    }
    std::vector<std::string_view> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view value = trimmed(text.substr(start, comma - start));
        if (value.empty()) {
            messages.fail(line, "an empty value between commas");
        }
        values.push_back(value);
        if (comma == std::string_view::npos) {
            return values;
        }
        start = comma + 1;
    }
}

ScanTable readPlainColumns(const std::vector<std::string_view>& lines, ScanTable table,
                           const Messages& messages) {
    std::vector<std::string_view> lastCommentWords;
    std::vector<std::string_view> headerWords;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        std::string_view text = lines[index];
        const std::size_t hash = text.find('#');
        if (hash != std::string_view::npos) {
            if (table.rowLines.empty() && trimmed(text.substr(0, hash)).empty()) {
                lastCommentWords = splitWords(text.substr(hash + 1));
            }
            text = text.substr(0, hash);
        }
        text = trimmed(text);
        if (text.empty()) {
            continue;
        }
        const std::vector<std::string_view> values = splitValues(text, line, messages);
        const bool words = std::none_of(values.begin(), values.end(), [](std::string_view value) {
            return parseNumber(value).has_value();
        });
        if (words && table.rowLines.empty() && headerWords.empty()) {
            headerWords = values;
            continue;
        }
        addRow(table, readRow(values, line, messages), line, messages);
    }
    if (table.rowLines.empty()) {
        messages.fail(0, "no data lines");
    }
    const std::size_t count = table.columns.size();
    const std::vector<std::string_view>& names = headerWords.size() == count ? headerWords
                                                 : lastCommentWords.size() == count
                                                     ? lastCommentWords
                                                     : headerWords;
    if (!headerWords.empty() && headerWords.size() != count) {
        table.warnings.push_back(messages.at(0) + "the heading names " +
                                 std::to_string(headerWords.size()) + " columns but the data has " +
                                 std::to_string(count) + "; " + std::string(CalledColN));
    }
    for (std::size_t k = 0; k < count; ++k) {
        table.columns[k].name =
            names.size() == count ? std::string(names[k]) : "col" + std::to_string(k + 1);
    }
    table.columns.front().unit = "eV";
    return table;
}

} // namespace

std::string knownElementSymbol(std::string_view text) {
    const std::string upper = asciiUpper(std::string(trimmed(text)));
    for (int z = 1; z <= ElementCount; ++z) {
        if (!upper.empty() && elementSymbol(z) == upper) {
            return spellSymbol(upper);
        }
    }
    return {};
}

ScanTable readScanText(std::string_view text, const std::string& fileName, ScanLayout layout) {
    const Messages messages(fileName);
    const std::vector<std::string_view> lines = splitLines(text);
    if (layout == ScanLayout::Detect) {
        const bool xdiName = lowered(fileName).ends_with(".xdi");
        std::string_view head;
        for (std::string_view line : lines) {
            if (!trimmed(line).empty()) {
                head = trimmed(line);
                break;
            }
        }
        const bool xdiHead = !head.empty() && head.front() == '#' &&
                             lowered(trimmed(head.substr(1))).starts_with("xdi/");
        layout = xdiName || xdiHead ? ScanLayout::Xdi : ScanLayout::PlainColumns;
    }
    ScanTable table;
    table.fileName = fileName;
    table.isXdi = layout == ScanLayout::Xdi;
    return table.isXdi ? readXdi(lines, std::move(table), messages)
                       : readPlainColumns(lines, std::move(table), messages);
}

ScanTable readScanFile(const std::string& path, ScanLayout layout) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::istringstream in = openForReading(path, name);
    return readScanText(in.view(), name, layout);
}

bool isUnnamedColumnWarning(std::string_view warning) {
    return warning.ends_with(CalledColN);
}

} // namespace vortela
