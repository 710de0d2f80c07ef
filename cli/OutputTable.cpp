/*
 * Turns rows of string cells into aligned text, CSV or a JSON array, sent piece by piece to a
 * sink. writeTable runs the caller's row producer twice, first to measure widths and then to
 * write, so no rows are stored. A TableWriter takes its rows between construction, which writes
 * the opening, and finish, which closes a JSON array.
 */
#include "cli/OutputTable.h"

#include "data/Utf8.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace vortela::cli {

namespace {

constexpr std::string_view ColumnGap = "  ";

// Characters, not bytes: headings hold "Å".
std::size_t displayWidth(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts code
    // points, so the two bytes of "Å" count as one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
    // The min keeps the unsigned subtraction from wrapping: text wider than its column gets no
    // padding and is written whole.
    const std::size_t padding = width - std::min(width, displayWidth(text));
    if (right) {
        out.append(padding, ' ');
    }
    out += text;
    if (!right) {
        out.append(padding, ' ');
    }
}

} // namespace

// The writer keeps a view of the columns, not a copy, so the caller's columns must outlive it.
TableWriter::TableWriter(std::span<const Column> columns, OutputFormat format, TextSink out,
                         std::vector<std::size_t> widths)
    : columns_(columns), format_(format), out_(std::move(out)), widths_(std::move(widths)) {
    // writeTextLine indexes a width for each column, so missing ones are filled with 0, which
    // means no padding.
    widths_.resize(columns_.size(), 0);
    switch (format_) {
    case OutputFormat::Text:
        writeTextLine([&](std::size_t c) { return columns_[c].title; });
        break;
    case OutputFormat::Csv: {
        std::string line;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            line += c > 0 ? "," : "";
            line += columns_[c].key;
        }
        line += '\n';
        out_(line);
        break;
    }
    case OutputFormat::Json:
        out_("[");
        break;
    }
}

void TableWriter::writeTextLine(const std::function<std::string_view(std::size_t)>& cellAt) {
    std::string line;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) {
            line += ColumnGap;
        }
        appendPadded(line, cellAt(c), widths_[c], columns_[c].numeric);
    }
    // A left-aligned last column would otherwise end each line in padding.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    line += '\n';
    out_(line);
}

// The cells are indexed by column without a check, so a row must hold at least one cell per
// column.
void TableWriter::writeRow(std::span<const std::string> cells) {
    const std::size_t n = columns_.size();
    switch (format_) {
    case OutputFormat::Text:
        writeTextLine([&](std::size_t c) { return std::string_view(cells[c]); });
        break;
    case OutputFormat::Csv: {
        std::string line;
        for (std::size_t c = 0; c < n; ++c) {
            line += cells[c];
            line += c + 1 == n ? '\n' : ',';
        }
        out_(line);
        break;
    }
    case OutputFormat::Json: {
        // The comma goes before a row, because the writer can't know whether another one follows.
        std::string line = anyRow_ ? ",\n  {" : "\n  {";
        for (std::size_t c = 0; c < n; ++c) {
            line += c > 0 ? ", " : "";
            appendJsonString(line, columns_[c].key);
            line += ": ";
            if (columns_[c].numeric) {
                // Numeric cells go out unquoted, so their text must already be a valid JSON
                // number.
                line += cells[c];
            } else {
                appendJsonString(line, cells[c]);
            }
        }
        line += '}';
        out_(line);
        break;
    }
    }
    anyRow_ = true;
}

void TableWriter::finish() {
    if (format_ == OutputFormat::Json) {
        // With no rows the bracket directly follows the opening one, giving "[]".
        out_(anyRow_ ? "\n]\n" : "]\n");
    }
}

// Starting from the headings keeps them aligned even when no row is given.
TextWidths::TextWidths(std::span<const Column> columns) {
    for (const Column& column : columns) {
        widths_.push_back(displayWidth(column.title));
    }
}

void TextWidths::widen(std::span<const std::string> cells) {
    for (std::size_t c = 0; c < widths_.size() && c < cells.size(); ++c) {
        widths_[c] = std::max(widths_[c], displayWidth(cells[c]));
    }
}

void writeTable(
    std::span<const Column> columns, OutputFormat format, const TextSink& out,
    const std::function<void(const std::function<void(std::span<const std::string>)>&)>& produce) {
    TextWidths widths(columns);
    // The first run happens for CSV and JSON too, though they need no widths, so that an exception
    // from produce comes before any output.
    produce([&](std::span<const std::string> cells) {
        if (format == OutputFormat::Text) {
            widths.widen(cells);
        }
    });
    // Constructing the writer already sends the heading, so it has to wait until the first run has
    // succeeded. Both runs must make the same rows, or the measured widths won't fit.
    TableWriter writer(columns, format, out, widths.widths());
    produce([&](std::span<const std::string> cells) { writer.writeRow(cells); });
    writer.finish();
}

void writeTable(
    std::span<const Column> columns, OutputFormat format, std::ostream& out,
    const std::function<void(const std::function<void(std::span<const std::string>)>&)>& produce) {
    writeTable(
        columns, format,
        [&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        },
        produce);
}

void appendJsonString(std::string& out, std::string_view text) {
    const auto escape = [&](unsigned char byte) {
        constexpr const char* Digits = "0123456789abcdef";
        out += "\\u00";
        out += Digits[byte >> 4];
        out += Digits[byte & 0xF];
    };
    out += '"';
    // Each branch advances k itself, by one byte or by a whole character.
    for (std::size_t k = 0; k < text.size();) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                escape(byte);
            } else {
                if (byte == '"' || byte == '\\') {
                    out += '\\';
                }
                out += static_cast<char>(byte);
            }
            ++k;
            continue;
        }
        // A whole UTF-8 character is kept; a byte that starts none is read as Latin-1, so the
        // text stays valid UTF-8 whatever a file or a path held.
        const std::size_t length = utf8CharacterLength(text, k);
        if (length > 0) {
            out.append(text.substr(k, length));
            k += length;
        } else {
            escape(byte);
            ++k;
        }
    }
    out += '"';
}

std::string renderTable(std::span<const Column> columns, const std::vector<std::string>& cells,
                        OutputFormat format) {
    const std::size_t n = columns.size();
    std::string text;
    writeTable(
        columns, format, [&text](std::string_view piece) { text += piece; },
        [&](const auto& emit) {
            // The cells lie row after row, so six cells in three columns give rows starting at 0
            // and 3. Their number must be a multiple of the column count, or the last subspan
            // would run past the end.
            for (std::size_t row = 0; row * n < cells.size(); ++row) {
                emit(std::span<const std::string>(cells).subspan(row * n, n));
            }
        });
    return text;
}

} // namespace vortela::cli
