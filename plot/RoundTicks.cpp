/*
 * Chooses round graduations for an axis and formats their labels. roundTicks takes the step from
 * roundStep, derives the minor step and the decimals from it, then walks whole multiples of the
 * minor step and sorts them into major and minor ticks.
 */
#include "plot/RoundTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vortela {

namespace {

// More ticks than this could not be told apart on any page.
constexpr double MostTicks = 10000;

} // namespace

double roundStep(double span, int intervals) {
    const double raw = span / std::max(intervals, 1);
    if (!(raw > 0) || !std::isfinite(raw)) {
        return 1;
    }
    // A span of 100 in 6 intervals gives raw 16.7 and magnitude 10; 10 is too small, so the step
    // is 20.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        // A hair of slack keeps 0.2 / 1 from choosing 5 over 2 through rounding.
        if (factor * magnitude >= raw * (1 - 1e-9)) {
            return factor * magnitude;
        }
    }
    return 10 * magnitude;
}

RoundTicks roundTicks(double from, double to, int intervals) {
    RoundTicks ticks;
    if (!std::isfinite(from) || !std::isfinite(to) || !(from < to)) {
        return ticks;
    }
    ticks.Step = roundStep(to - from, intervals);
    const double mantissa = ticks.Step / std::pow(10.0, std::floor(std::log10(ticks.Step)));
    ticks.MinorStep = ticks.Step / (std::lround(mantissa) == 2 ? 4 : 5);
    // The small addition keeps a step such as 0.001, whose logarithm may come out just under -3,
    // from getting a fourth decimal.
    ticks.Decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.Step) + 1e-9)));
    // Both lists stay empty here, though the steps and decimals are set.
    if ((to - from) / ticks.MinorStep > MostTicks) {
        return ticks;
    }
    // Whole multiples of the minor step; every fourth or fifth one is a major tick.
    const long long perStep = std::llround(ticks.Step / ticks.MinorStep);
    const double slack = ticks.MinorStep * 1e-9;
    const auto first = static_cast<long long>(std::ceil((from - slack) / ticks.MinorStep));
    const auto last = static_cast<long long>(std::floor((to + slack) / ticks.MinorStep));
    for (long long k = first; k <= last; ++k) {
        // With steps of 20 and 5, k = 8 is major tick 2 × 20 = 40.
        const double value = (k % perStep == 0) ? static_cast<double>(k / perStep) * ticks.Step
                                                : static_cast<double>(k) * ticks.MinorStep;
        (k % perStep == 0 ? ticks.Major : ticks.Minor).push_back(value);
    }
    return ticks;
}

std::string roundTickLabel(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 15), std::fabs(value));
    const std::string digits(text);
    // A value of -0.001 at two decimals leaves just zeros, so it gets no sign.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "\xE2\x88\x92" : "") + digits;
}

} // namespace vortela
