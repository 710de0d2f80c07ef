#pragma once

#include "cli/Arguments.h"

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vortela::cli {

/// A column of printed results: its key for csv and json, its heading for people.
struct Column {
    std::string_view key;
    std::string_view title;
    bool numeric = true;
};

/// Where written text goes, piece by piece: a stream, a string, standard output.
using TextSink = std::function<void(std::string_view)>;

/// Writes rows of cells to a sink as they are made, in one of the formats:
/// text: a heading line and aligned columns (numbers to the right, words to the left), in
/// widths known beforehand (textWidths); csv: a line of keys, then one line per row; json: an
/// array of one object per row, numbers as numbers. Every line ends in a line feed.
class TableWriter {
public:
    /// Writes the heading (text, csv) or the array's start (json). `widths` (text only) holds
    /// each column's width in characters, at least its heading's.
    TableWriter(std::span<const Column> columns, OutputFormat format, TextSink out,
                std::vector<std::size_t> widths = {});

    /// Writes one row of columns.size() cells.
    void writeRow(std::span<const std::string> cells);

    /// Ends the table (json's closing bracket).
    void finish();

private:
    void writeTextLine(const std::function<std::string_view(std::size_t)>& cellAt);

    std::span<const Column> columns_;
    OutputFormat format_;
    TextSink out_;
    std::vector<std::size_t> widths_;
    bool anyRow_ = false;
};

/// The widths of text columns: each heading's, widened by the rows given to widen().
class TextWidths {
public:
    explicit TextWidths(std::span<const Column> columns);
    void widen(std::span<const std::string> cells);
    const std::vector<std::size_t>& widths() const { return widths_; }

private:
    std::vector<std::size_t> widths_;
};

/// Writes the rows `produce` makes, each given to the function it receives, as a table in
/// `format`. produce runs twice: first to make every check and read (it may throw; nothing is
/// written then) and to measure the text columns, then to write. Memory does not grow with
/// the number of rows.
void writeTable(
    std::span<const Column> columns, OutputFormat format, const TextSink& out,
    const std::function<void(const std::function<void(std::span<const std::string>)>&)>& produce);

/// writeTable writing to a stream.
void writeTable(
    std::span<const Column> columns, OutputFormat format, std::ostream& out,
    const std::function<void(const std::function<void(std::span<const std::string>)>&)>& produce);

/// Rows of cells, `columns.size()` cells each, as a whole table in `format` (TableWriter).
std::string renderTable(std::span<const Column> columns, const std::vector<std::string>& cells,
                        OutputFormat format);

/// Appends `text` to `out` as a JSON string: quotes and backslashes escaped, control characters
/// as \u00XX, and each byte that is not part of a UTF-8 character read as Latin-1 (\u00XX), so
/// the output is valid UTF-8 JSON whatever the text held.
void appendJsonString(std::string& out, std::string_view text);

} // namespace vortela::cli
