#pragma once

#include "data/Real.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vortela {

/// One column of a scan's data table.
struct ScanColumn {
    std::string name; // as the file names it ("itrans"), or "colN" when it does not
    std::string unit; // "eV", "keV", "degrees", ...; empty when none is given
    std::vector<Real> values;
};

/// The most points a scan may have; a longer file is refused as soon as it is seen to be one.
inline constexpr int MaximumScanPoints = 10'000'000;

/// A scan file as read, before any signal is chosen.
struct ScanTable {
    std::string fileName; // the name messages give, without its folder
    bool isXdi = false;
    std::vector<ScanColumn> columns;
    std::vector<int> rowLines;        // the file's line number of each data row, from 1
    std::string elementSymbol;        // spelled (Se) when the header names a known element
    std::string edgeName;             // upper case (K, L3) when the header names a known edge
    std::optional<Real> monoDSpacing; // Å
    std::vector<std::pair<std::string, std::string>> fields; // header fields in file order
    std::vector<std::string> comments;                       // the user's comment lines
    std::vector<std::string> warnings; // faults the reader passed over, each naming the file

    int rowCount() const { return static_cast<int>(rowLines.size()); }
};

/// How a scan's text is laid out.
enum class ScanLayout { Detect, Xdi, PlainColumns, RawCounts };

/// Called now and then while a long scan is read; it may throw to stop the reading.
using ScanReadingPoll = std::function<void()>;

/// Reads a scan from text. Detect takes XDI when the file name ends in ".xdi" or the first line
/// starts with "# XDI/"; raw counts when a title line is followed by a line holding one whole
/// number and then a line of two numbers; plain columns otherwise.
///
/// XDI 1.0: the version line, `Family.Key: Value` fields, the `///` field-end line (words may
/// follow its slashes: `# /// User comments ///`) and the user comment, the `----` header-end
/// line, the column label line and the data table. The Column.N fields name the columns; a file
/// without any is named by its label line when that has one word per column. Fields with a
/// defined format (Element.symbol and edge, Mono.d_spacing, Scan times, Sample.temperature,
/// Facility energy and current) that break it are passed over with a warning, as are missing or
/// extra Column.N fields (an unnamed column is called colN), lines with another comment
/// character, a missing header-end line and missing recommended fields.
///
/// Plain columns: numbers separated by blanks, tabs or commas, `#` starting a comment; the
/// column names come from a first line of words or from the last comment line before the data
/// when it has one word per column, else col1, col2, ...; the first column is energy in eV.
///
/// Raw counts, as beamlines write them for CHOOCH: a title line, the number of points, then one
/// `energy counts` pair a line; the columns are called energy and counts (the fluorescence as
/// counted, not divided by a monitor). Another number of pairs than the file says is warned of.
///
/// An energy column in eV by default (plain columns, raw counts, or XDI giving no unit) whose
/// values are all below 100 is taken as keV, with a warning. Bytes that are not UTF-8 are read
/// as Latin-1, with a warning, so every text of the table is UTF-8.
///
/// Throws ScanError (Unreadable) naming the file and the line for a missing XDI version line, a
/// header field that is not `Family.Key: Value` or has no value, a data value that is not a
/// finite number, a row with another number of values than the first, more than
/// MaximumScanPoints rows, or no data at all.
ScanTable readScanText(std::string_view text, const std::string& fileName,
                       ScanLayout layout = ScanLayout::Detect, const ScanReadingPoll& poll = {});

/// readScanText over the file at path, read a block at a time so that only the table is kept;
/// messages name the file without its folder. Throws std::system_error or FileFormatError
/// (data/FileError.h) when the file cannot be read, and ScanError (Unusable) for a path holding
/// a NUL character, which no file name can.
ScanTable readScanFile(const std::string& path, ScanLayout layout = ScanLayout::Detect,
                       const ScanReadingPoll& poll = {});

/// The element symbol of text in any case ("se", "SE"), spelled (Se); empty when it names no
/// element from 1 to 92.
std::string knownElementSymbol(std::string_view text);

} // namespace vortela
