#pragma once

#include <string>
#include <vector>

namespace vortela {

/// The graduation of an axis at round numbers: major ticks every Step (1, 2 or 5 × 10ⁿ) and
/// minor ticks between them, all within the axis's bounds.
struct RoundTicks {
    double Step = 1;
    double MinorStep = 0.2;
    int Decimals = 0; // the decimals a label needs to tell two major ticks apart
    std::vector<double> Major;
    std::vector<double> Minor; // those that fall on no major tick
};

/// The round step nearest above span / intervals: 1, 2 or 5 × 10ⁿ. 1 for a span that is not
/// a positive finite number.
double roundStep(double span, int intervals);

/// The ticks from `from` to `to` (from < to) with about `intervals` intervals between major
/// ticks: multiples of the round step, computed as whole multiples so that they carry no
/// accumulated error. The minor step is a fifth of a step of 1 or 5 and a quarter of a step of
/// 2. None for bounds that are not finite or out of order.
RoundTicks roundTicks(double from, double to, int intervals);

/// The tick's label with `decimals` decimals, a minus sign (U+2212) before a negative value
/// and no "-0".
std::string roundTickLabel(double value, int decimals);

} // namespace vortela
