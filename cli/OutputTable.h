#pragma once

#include "cli/Arguments.h"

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

/// Rows of cells, `columns.size()` cells each, written in one of the formats:
/// text: a heading line and aligned columns (numbers to the right, words to the left);
/// csv: a line of keys, then one line per row; json: an array of one object per row, numbers
/// as numbers. Every line ends in a line feed.
std::string renderTable(std::span<const Column> columns, const std::vector<std::string>& cells,
                        OutputFormat format);

/// Appends `text` to `out` as a JSON string, quotes and backslashes escaped.
void appendJsonString(std::string& out, std::string_view text);

} // namespace vortela::cli
