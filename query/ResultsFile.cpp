#include "query/ResultsFile.h"

#include "data/DataSet.h"
#include "data/FileReplace.h"
#include "data/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace vortela {

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr std::string_view TitleStart = "Anomalous scattering factor for ";
constexpr std::string_view ColumnHeader = "    Ev       f'      f\"  ";
// Two curves of 2000 points at 28 bytes a line, and their titles, with room to spare: a
// larger file was not written by this program.
constexpr std::uintmax_t LargestResultsFile = 1 << 20;

/// A number as formatFixed writes it: an optional minus, digits, a point, digits.
bool isFixedNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t wholeStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i == wholeStart || i == text.size() || text[i] != '.') {
        return false;
    }
    const std::size_t fractionStart = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i > fractionStart && i == text.size();
}

/// A point's line without its end: three numbers, each right-aligned in its field by blanks,
/// then two blanks.
bool isPointLine(std::string_view line) {
    if (line.size() < 2 || line.substr(line.size() - 2) != "  ") {
        return false;
    }
    std::istringstream words{std::string(line)};
    std::string word;
    int count = 0;
    while (words >> word) {
        if (!isFixedNumber(word) || ++count > 3) {
            return false;
        }
    }
    return count == 3;
}

} // namespace

std::string resultsFileName() {
    return "ano.out";
}

std::string formatResultsFile(const ProgramState& state) {
    const std::string label = dataSetLabelOfItem(state.DataSetItem);
    const int selectionCount = std::clamp(state.selection.SelectionCount, 0, 2);
    std::string text;
    for (int k = 1; k <= selectionCount; ++k) {
        const CurveSlot& slot = state.Curves.slot(k);
        text += LineEnd;
        // In a comparison each curve carries the label of its own data set.
        text += "Anomalous scattering factor for " + slot.Symbol +
                (slot.DataSetLabel.empty() ? label : slot.DataSetLabel) + LineEnd;
        text += LineEnd;
        text += "    Ev       f'      f\"  ";
        text += LineEnd;
        const int count = std::min(slot.count(), MaxPoints);
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            text += formatFixed(slot.Energy[i], 8, 1);
            text += formatFixed(slot.F1[i], 8, 3);
            text += formatFixed(slot.F2[i], 8, 3);
            text += "  ";
            text += LineEnd;
        }
    }
    return text;
}

void writeResultsFile(const std::string& path, const std::string& content) {
    replaceFile(path, content);
}

bool isResultsFileContent(std::string_view content) {
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const std::size_t end = content.find(LineEnd);
        if (end == std::string_view::npos) {
            return false; // a last line without its CR LF
        }
        lines.push_back(content.substr(0, end));
        content.remove_prefix(end + 2);
    }
    std::size_t i = 0;
    while (i < lines.size()) {
        // A block: an empty line, the title, an empty line, the header, then its points.
        if (i + 4 > lines.size() || !lines[i].empty() ||
            lines[i + 1].substr(0, TitleStart.size()) != TitleStart || !lines[i + 2].empty() ||
            lines[i + 3] != ColumnHeader) {
            return false;
        }
        i += 4;
        while (i < lines.size() && isPointLine(lines[i])) {
            ++i;
        }
    }
    return true;
}

bool removeOwnResultsFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > LargestResultsFile) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::string content{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
    if (!file.eof() && file.fail()) {
        return false;
    }
    if (content.size() != size || !isResultsFileContent(content)) {
        return false;
    }
    return std::filesystem::remove(path, error) && !error;
}

std::string editorFailedMessage(const std::string& absolutePath) {
    return "No text editor could be started; the results are in " + absolutePath + ".";
}

} // namespace vortela
