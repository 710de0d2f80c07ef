#include "data/FactorFile.h"

#include "data/Elements.h"
#include "data/FileError.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The symbol field with bytes 0 to 32 removed at both ends, in upper case.
std::string recordSymbol(const unsigned char* field) {
    std::string symbol(reinterpret_cast<const char*>(field), 2);
    const auto isPadding = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!symbol.empty() && isPadding(symbol.back())) {
        symbol.pop_back();
    }
    while (!symbol.empty() && isPadding(symbol.front())) {
        symbol.erase(symbol.begin());
    }
    return asciiUpper(symbol);
}

std::string cutShort(const std::string& fileName, const std::string& symbol, std::int64_t at) {
    return fileName + ": record for " + symbol + " cut short at byte " + std::to_string(at);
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

bool findFactorRecord(std::span<const unsigned char> file, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    std::int64_t position = 0;
    while (position < fileSize) {
        if (fileSize - position < RecordHeaderSize) {
            throw FileFormatError(fileName + ": record header cut short at byte " +
                                  std::to_string(fileSize));
        }
        const unsigned char* header = file.data() + position;
        position += RecordHeaderSize;
        const std::string symbol = recordSymbol(header);
        const std::int64_t count = littleEndianInt32(header + 2);
        const std::int64_t pointBytes = count > 0 ? count * PointRecordSize : 0;
        if (fileSize - position < pointBytes) {
            throw FileFormatError(cutShort(fileName, symbol, fileSize));
        }
        if (symbol != searchSymbol) {
            position += pointBytes;
            continue;
        }

        // Check the kept points before touching the store, so a refused record leaves the
        // slot and the range as they were.
        const auto kept =
            static_cast<std::size_t>(std::min<std::int64_t>(count > 0 ? count : 0, MaxPoints));
        const unsigned char* points = file.data() + position;
        for (std::size_t k = 0; k < kept * 3; ++k) {
            if (!std::isfinite(littleEndianFloat(points + 4 * k))) {
                throw FileFormatError(fileName + ": record for " + symbol + " holds a value " +
                                      "that is not a finite number at point " +
                                      std::to_string(k / 3 + 1));
            }
        }

        slot.PointCount = static_cast<std::int32_t>(count);
        if (count > MaxPoints) {
            slot.PointCount = MaxPoints;
        }
        for (std::size_t k = 0; k < kept; ++k) {
            const unsigned char* point = points + k * PointRecordSize;
            const Real e = littleEndianFloat(point);
            const Real a = littleEndianFloat(point + 4);
            const Real b = littleEndianFloat(point + 8);
            storePoint(slot, range, k, e, a, b);
        }
        return true;
    }
    return false;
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
