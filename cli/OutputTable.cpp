#include "cli/OutputTable.h"

#include <algorithm>

namespace vortela::cli {

namespace {

constexpr std::string_view ColumnGap = "  ";

// Characters, not bytes: headings hold "Å".
std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
    const std::size_t padding = width - std::min(width, displayWidth(text));
    if (right) {
        out.append(padding, ' ');
    }
    out += text;
    if (!right) {
        out.append(padding, ' ');
    }
}

std::string renderText(std::span<const Column> columns, const std::vector<std::string>& cells) {
    const std::size_t n = columns.size();
    std::vector<std::size_t> widths(n);
    for (std::size_t c = 0; c < n; ++c) {
        widths[c] = displayWidth(columns[c].title);
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        widths[k % n] = std::max(widths[k % n], displayWidth(cells[k]));
    }
    std::string out;
    const auto appendLine = [&](auto cellAt) {
        std::string line;
        for (std::size_t c = 0; c < n; ++c) {
            if (c > 0) {
                line += ColumnGap;
            }
            appendPadded(line, cellAt(c), widths[c], columns[c].numeric);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    };
    appendLine([&](std::size_t c) { return columns[c].title; });
    for (std::size_t row = 0; row * n < cells.size(); ++row) {
        appendLine([&](std::size_t c) { return std::string_view(cells[row * n + c]); });
    }
    return out;
}

std::string renderCsv(std::span<const Column> columns, const std::vector<std::string>& cells) {
    const std::size_t n = columns.size();
    std::string out;
    for (std::size_t c = 0; c < n; ++c) {
        out += c > 0 ? "," : "";
        out += columns[c].key;
    }
    out += '\n';
    for (std::size_t k = 0; k < cells.size(); ++k) {
        out += cells[k];
        out += (k + 1) % n == 0 ? '\n' : ',';
    }
    return out;
}

std::string renderJson(std::span<const Column> columns, const std::vector<std::string>& cells) {
    const std::size_t n = columns.size();
    std::string out = "[";
    for (std::size_t row = 0; row * n < cells.size(); ++row) {
        out += row > 0 ? ",\n  {" : "\n  {";
        for (std::size_t c = 0; c < n; ++c) {
            out += c > 0 ? ", " : "";
            appendJsonString(out, columns[c].key);
            out += ": ";
            const std::string& cell = cells[row * n + c];
            if (columns[c].numeric) {
                out += cell;
            } else {
                appendJsonString(out, cell);
            }
        }
        out += '}';
    }
    out += cells.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

std::string renderTable(std::span<const Column> columns, const std::vector<std::string>& cells,
                        OutputFormat format) {
    switch (format) {
    case OutputFormat::Csv:
        return renderCsv(columns, cells);
    case OutputFormat::Json:
        return renderJson(columns, cells);
    case OutputFormat::Text:
        break;
    }
    return renderText(columns, cells);
}

} // namespace vortela::cli
