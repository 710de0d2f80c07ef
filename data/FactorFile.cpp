#include "data/FactorFile.h"

#include "data/Crc32.h"
#include "data/DataSet.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "data/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vortela {

namespace {

constexpr std::int64_t PointRecordSize = 12;
constexpr std::int64_t RecordHeaderSize = 6;

std::int32_t littleEndianInt32(const unsigned char* bytes) {
    const std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(value);
}

float littleEndianFloat(const unsigned char* bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(littleEndianInt32(bytes)));
}

// The symbol field with bytes 0 to 32 removed at both ends.
std::string_view trimmedSymbolField(const unsigned char* field) {
    std::size_t begin = 0;
    std::size_t end = 2;
    while (end > begin && field[end - 1] <= 32) {
        --end;
    }
    while (begin < end && field[begin] <= 32) {
        ++begin;
    }
    return {reinterpret_cast<const char*>(field) + begin, end - begin};
}

// The symbol field trimmed, in upper case.
std::string recordSymbol(const unsigned char* field) {
    return asciiUpper(std::string(trimmedSymbolField(field)));
}

// Whether the symbol field reads as symbol, as recordSymbol would give it, without building a
// string: the index lookup asks it of every entry before the one it wants.
bool symbolIs(const unsigned char* field, std::string_view symbol) {
    const std::string_view trimmed = trimmedSymbolField(field);
    return trimmed.size() == symbol.size() &&
           std::equal(trimmed.begin(), trimmed.end(), symbol.begin(), [](char c, char wanted) {
               return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == wanted;
           });
}

// The symbol as a message can show it: bytes outside printable ASCII as \xHH, so a damaged
// header never puts invalid UTF-8 or control bytes into a message.
std::string printableSymbol(const std::string& symbol) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : symbol) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 32 && byte < 127 && c != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xF];
        }
    }
    return text.empty() ? "\"\"" : text;
}

std::string recordOf(const std::string& fileName, const std::string& symbol) {
    return fileName + ": record for " + printableSymbol(symbol);
}

// A record whose points run past the end of the file.
FileFormatError cutShortRecord(const std::string& fileName, const std::string& symbol,
                               std::int64_t headerAt, std::int64_t count, std::int64_t available) {
    return FileFormatError(recordOf(fileName, symbol) + " at byte " + std::to_string(headerAt) +
                           " cut short: its " + std::to_string(count) + " points need " +
                           std::to_string(count * PointRecordSize) + " bytes, the file holds " +
                           std::to_string(available) + " more");
}

std::string pointText(std::size_t index) {
    return "point " + std::to_string(index + 1);
}

} // namespace

bool readFactorRecord(std::istream& in, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range) {
    // The whole file in one read: passing over records in memory is far cheaper than a seek
    // per record, and the files are well under a megabyte.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::int64_t fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> file(static_cast<std::size_t>(fileSize > 0 ? fileSize : 0));
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (in.gcount() != static_cast<std::streamsize>(file.size())) {
        throw FileFormatError(fileName + ": could not be read to its end");
    }
    return findFactorRecord(file, fileName, searchSymbol, slot, range);
}

namespace {

// The offset of the first record whose symbol is searchSymbol, found by passing over the
// records from the start of the file; nothing when no record holds it.
std::optional<std::int64_t> scanForRecord(std::span<const unsigned char> file,
                                          const std::string& fileName,
                                          const std::string& searchSymbol) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    std::int64_t position = 0;
    std::string previousSymbol;
    while (position < fileSize) {
        const std::int64_t headerAt = position;
        if (fileSize - position < RecordHeaderSize) {
            throw FileFormatError(fileName + ": record header at byte " + std::to_string(headerAt) +
                                  " cut short: the file ends " +
                                  std::to_string(fileSize - headerAt) + " bytes into it");
        }
        const unsigned char* header = file.data() + position;
        const std::string symbol = recordSymbol(header);
        if (symbol == FactorChecksumSymbol && previousSymbol != FactorIndexSymbol) {
            // Checksums come only right after an index, so the index's own header was damaged.
            // (An index with its checksums further into the file, after records put before
            // it, is passed over as any record.)
            throw FileFormatError(fileName + ": checksums at byte " + std::to_string(headerAt) +
                                  " without the element index before them: the file is damaged");
        }
        previousSymbol = symbol;
        const std::int64_t count = littleEndianInt32(header + 2);
        const std::int64_t pointBytes = count > 0 ? count * PointRecordSize : 0;
        if (fileSize - position - RecordHeaderSize < pointBytes) {
            throw cutShortRecord(fileName, symbol, headerAt, count,
                                 fileSize - position - RecordHeaderSize);
        }
        if (symbol == searchSymbol) {
            return position;
        }
        position += RecordHeaderSize + pointBytes;
    }
    return std::nullopt;
}

std::uint32_t checksumOf(std::span<const unsigned char> file, std::int64_t from, std::int64_t to) {
    return crc32(file.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// The data set whose factor file has the name that fileName ends in; none for another name.
std::optional<DataSet> dataSetOfFileName(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    for (const DataSetEntry& entry : DataSetTable) {
        if (entry.factorFile == name) {
            return entry.dataSet;
        }
    }
    return std::nullopt;
}

// The set's name as its record holds it: the bytes before the first zero.
std::string storedDataSetName(const unsigned char* points, std::int64_t byteCount) {
    std::string name(reinterpret_cast<const char*>(points), static_cast<std::size_t>(byteCount));
    return name.substr(0, name.find('\0'));
}

// Refuses a file named for one data set that holds another (henke.an copied over sasaki.an),
// once the name's record is found whole and unchanged where the index's first entry puts it.
void checkDataSetName(std::span<const unsigned char> file, const std::string& fileName,
                      const unsigned char* entry, std::int64_t firstRecord,
                      std::uint32_t storedChecksum) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    const std::int64_t offset =
        static_cast<std::uint32_t>(littleEndianInt32(entry + FactorIndexOffsetAt));
    const std::int64_t count = littleEndianInt32(entry + FactorIndexCountAt);
    if (offset < firstRecord || fileSize - offset < RecordHeaderSize ||
        recordSymbol(file.data() + offset) != FactorDataSetSymbol ||
        littleEndianInt32(file.data() + offset + 2) != count || count < 0 ||
        (fileSize - offset - RecordHeaderSize) / PointRecordSize < count ||
        checksumOf(file, offset, offset + RecordHeaderSize + count * PointRecordSize) !=
            storedChecksum) {
        throw FileFormatError(fileName + ": the record naming the data set, at byte " +
                              std::to_string(offset) + ", is damaged");
    }
    const auto expected = dataSetOfFileName(fileName);
    if (!expected) {
        return;
    }
    const std::string stored =
        storedDataSetName(file.data() + offset + RecordHeaderSize, count * PointRecordSize);
    const DataSetEntry& wanted = dataSetEntry(*expected);
    if (stored == wanted.commandName) {
        return;
    }
    const auto held = dataSetNamed(stored);
    const std::string heldText = held ? "the " + std::string(dataSetEntry(*held).name) + " data set"
                                      : "a data set named \"" + printableSymbol(stored) + "\"";
    throw FileFormatError(fileName + ": the file holds " + heldText + ", not the " +
                          std::string(wanted.name) + " one its name stands for");
}

// The offset of searchSymbol's record as the index at the head of the file gives it, after
// checking the index's checksum and the record's. Only the index, its checksums and the one
// record it names are read, so a lookup costs the same for every element.
std::optional<std::int64_t> indexedRecord(std::span<const unsigned char> file,
                                          const std::string& fileName,
                                          const std::string& searchSymbol) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    const std::int64_t entryCount = littleEndianInt32(file.data() + 2);
    if (entryCount < 0) {
        throw FileFormatError(fileName + ": element index with a negative number of entries");
    }
    if ((fileSize - RecordHeaderSize) / FactorIndexEntrySize < entryCount) {
        throw FileFormatError(fileName + ": element index cut short at byte " +
                              std::to_string(fileSize));
    }
    const std::int64_t checksumsAt = RecordHeaderSize + entryCount * FactorIndexEntrySize;
    const std::int64_t checksumCount = entryCount + 1;
    const std::int64_t firstRecord =
        checksumsAt + RecordHeaderSize + checksumCount * FactorIndexEntrySize;
    if (fileSize < firstRecord || recordSymbol(file.data() + checksumsAt) != FactorChecksumSymbol ||
        littleEndianInt32(file.data() + checksumsAt + 2) != checksumCount) {
        throw FileFormatError(fileName + ": no checksums of " + std::to_string(entryCount) +
                              " records after the element index, at byte " +
                              std::to_string(checksumsAt) +
                              ": the file is damaged or was made by an older vortela-data");
    }
    const auto storedChecksum = [&](std::int64_t entry) {
        return static_cast<std::uint32_t>(
            littleEndianInt32(file.data() + checksumsAt + RecordHeaderSize +
                              entry * FactorIndexEntrySize + FactorChecksumAt));
    };
    if (checksumOf(file, 0, firstRecord - 4) !=
        static_cast<std::uint32_t>(littleEndianInt32(file.data() + firstRecord - 4))) {
        throw FileFormatError(fileName +
                              ": the element index is damaged: its checksum does not match");
    }
    for (std::int64_t k = 0; k < entryCount; ++k) {
        const unsigned char* entry = file.data() + RecordHeaderSize + k * FactorIndexEntrySize;
        if (k == 0 && symbolIs(entry, FactorDataSetSymbol)) {
            checkDataSetName(file, fileName, entry, firstRecord, storedChecksum(0));
            continue;
        }
        if (!symbolIs(entry, searchSymbol)) {
            continue;
        }
        const std::int64_t offset =
            static_cast<std::uint32_t>(littleEndianInt32(entry + FactorIndexOffsetAt));
        const std::int64_t count = littleEndianInt32(entry + FactorIndexCountAt);
        // The entry must lead to a header of the same element and length; anything else means
        // the records were changed without the index.
        if (offset < firstRecord || fileSize - offset < RecordHeaderSize ||
            recordSymbol(file.data() + offset) != searchSymbol ||
            littleEndianInt32(file.data() + offset + 2) != count) {
            throw FileFormatError(fileName + ": the element index points " + searchSymbol +
                                  " to byte " + std::to_string(offset) +
                                  ", where its record does not start");
        }
        const std::int64_t pointBytes = count > 0 ? count * PointRecordSize : 0;
        if (fileSize - offset - RecordHeaderSize < pointBytes) {
            throw cutShortRecord(fileName, searchSymbol, offset, count,
                                 fileSize - offset - RecordHeaderSize);
        }
        if (checksumOf(file, offset, offset + RecordHeaderSize + pointBytes) != storedChecksum(k)) {
            throw FileFormatError(recordOf(fileName, searchSymbol) + " at byte " +
                                  std::to_string(offset) +
                                  " is damaged: its checksum does not match");
        }
        return offset;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> findRecordOffset(std::span<const unsigned char> file,
                                             const std::string& fileName,
                                             const std::string& searchSymbol) {
    if (file.size() >= static_cast<std::size_t>(RecordHeaderSize) &&
        recordSymbol(file.data()) == FactorIndexSymbol) {
        return indexedRecord(file, fileName, searchSymbol);
    }
    return scanForRecord(file, fileName, searchSymbol);
}

std::optional<CheckedFactorRecord> findCheckedRecord(std::span<const unsigned char> file,
                                                     const std::string& fileName,
                                                     const std::string& searchSymbol) {
    const std::optional<std::int64_t> offset = findRecordOffset(file, fileName, searchSymbol);
    if (!offset) {
        return std::nullopt;
    }
    const std::int64_t count = littleEndianInt32(file.data() + *offset + 2);
    const auto kept =
        static_cast<std::size_t>(std::min<std::int64_t>(count > 0 ? count : 0, MaxPoints));
    const auto points =
        file.subspan(static_cast<std::size_t>(*offset + RecordHeaderSize), kept * PointRecordSize);
    checkFactorPoints(points, kept, fileName, searchSymbol);
    return CheckedFactorRecord{static_cast<std::int32_t>(std::min<std::int64_t>(count, MaxPoints)),
                               points};
}

void storeFactorRecord(const CheckedFactorRecord& record, CurveSlot& slot, PlotRange& range) {
    slot.PointCount = record.pointCount;
    const std::size_t kept = record.points.size() / PointRecordSize;
    for (std::size_t k = 0; k < kept; ++k) {
        const unsigned char* point = record.points.data() + k * PointRecordSize;
        const Real e = littleEndianFloat(point);
        const Real a = littleEndianFloat(point + 4);
        const Real b = littleEndianFloat(point + 8);
        storePoint(slot, range, k, e, a, b);
    }
}

bool findFactorRecord(std::span<const unsigned char> file, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range) {
    // The kept points are checked before the store is touched, so a refused record leaves the
    // slot and the range as they were.
    const std::optional<CheckedFactorRecord> record =
        findCheckedRecord(file, fileName, searchSymbol);
    if (!record) {
        return false;
    }
    storeFactorRecord(*record, slot, range);
    return true;
}

namespace {

// Whether every one of the first `count` points passes the checks of checkFactorPoints, in
// one pass with no branch a point: a NaN fails every comparison and an infinity a bound, so
// the comparisons alone also refuse what is not finite. Reading every element of a set checks
// some 130 000 points; only a record that fails is gone over again to say where and why.
bool factorPointsPass(const unsigned char* points, std::size_t count) {
    bool pass = true;
    float before = 0; // below every allowed energy, so the first point is above it
    float twoBefore = -1;
    for (std::size_t k = 0; k < count; ++k, points += PointRecordSize) {
        const float energy = littleEndianFloat(points);
        const float f1 = littleEndianFloat(points + 4);
        const float f2 = littleEndianFloat(points + 8);
        pass &= (energy >= static_cast<float>(LowestFactorEnergy)) &
                (energy <= static_cast<float>(HighestFactorEnergy)) &
                (std::abs(f1) < static_cast<float>(FactorMagnitudeLimit)) & (f2 >= 0) &
                (f2 < static_cast<float>(FactorMagnitudeLimit)) & (energy >= before) &
                !((energy == before) & (before == twoBefore));
        twoBefore = before;
        before = energy;
    }
    return pass;
}

} // namespace

void checkFactorPoints(std::span<const unsigned char> points, std::size_t count,
                       const std::string& fileName, const std::string& symbol) {
    count = std::min(count, points.size() / PointRecordSize);
    if (factorPointsPass(points.data(), count)) {
        return;
    }
    const auto valueAt = [&](std::size_t k, std::size_t field) {
        return littleEndianFloat(points.data() + k * PointRecordSize + 4 * field);
    };
    const auto refuse = [&](std::size_t k, const std::string& what) {
        throw FileFormatError(recordOf(fileName, symbol) + " at " + pointText(k) + ": " + what);
    };
    for (std::size_t k = 0; k < count; ++k) {
        const float energy = valueAt(k, 0);
        const float f1 = valueAt(k, 1);
        const float f2 = valueAt(k, 2);
        if (!std::isfinite(energy) || !std::isfinite(f1) || !std::isfinite(f2)) {
            throw FileFormatError(recordOf(fileName, symbol) + " holds a value that is not a " +
                                  "finite number at " + pointText(k));
        }
        if (energy < LowestFactorEnergy || energy > HighestFactorEnergy) {
            refuse(k, "the energy " + formatSingle(energy) + " eV lies outside 1 eV to 1 MeV");
        }
        if (!(std::abs(f1) < FactorMagnitudeLimit)) {
            refuse(k, "f' = " + formatSingle(f1) + " e lies outside -200 to 200 e");
        }
        if (!(f2 >= 0 && f2 < FactorMagnitudeLimit)) {
            refuse(k, "f'' = " + formatSingle(f2) + " e lies outside 0 to 200 e");
        }
        if (k == 0) {
            continue;
        }
        const float before = valueAt(k - 1, 0);
        // Two points may share an energy, the two sides of an edge; a third may not.
        const bool edgeSides = energy == before && (k < 2 || valueAt(k - 2, 0) != energy);
        if (energy < before || (energy == before && !edgeSides)) {
            refuse(k, "the energy " + formatSingle(energy) + " eV is not above " +
                          formatSingle(before) + " eV, that of " + pointText(k - 1));
        }
    }
}

void storePoint(CurveSlot& slot, PlotRange& range, std::size_t k, Real energy, Real f1, Real f2) {
    const auto number = static_cast<std::int32_t>(k + 1);
    slot.Energy[k] = energy;
    slot.F1[k] = f1;
    slot.F2[k] = f2;
    if (energy > range.EnergyMax) {
        range.EnergyMax = energy;
    }
    if (energy < range.EnergyMin) {
        range.EnergyMin = energy;
    }
    if (f1 < range.F1Min) {
        range.F1Min = f1;
    }
    if (f1 > range.F1Max) {
        range.F1Max = f1;
    }
    if (f2 < range.F2Min) {
        range.F2Min = f2;
    }
    if (f2 > range.F2Max) {
        range.F2Max = f2;
    }
    if (f1 > slot.F1Max) {
        slot.F1Max = f1;
        slot.F1MaxIndex = number;
    }
    if (f1 < slot.F1Min) {
        slot.F1Min = f1;
        slot.F1MinIndex = number;
    }
    if (f2 > slot.F2Max) {
        slot.F2Max = f2;
        slot.F2MaxIndex = number;
    }
    if (f2 < slot.F2Min) {
        slot.F2Min = f2;
        slot.F2MinIndex = number;
    }
}

} // namespace vortela
