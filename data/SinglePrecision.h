#pragma once

#include <limits>

namespace vortela {

/// value as the nearest single-precision number, the precision of the data files; infinite
/// beyond the largest one, where a plain conversion would be undefined.
inline float asSingle(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    if (value > Largest || value < -Largest) {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

} // namespace vortela
