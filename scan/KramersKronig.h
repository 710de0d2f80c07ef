#pragma once

#include "data/Real.h"

#include <functional>
#include <span>
#include <vector>

namespace vortela {

/// The change of f' that a change Δf'' of f'' brings, by the Kramers-Kronig relation
///     Δf'(E) = (2/π) P∫ E' Δf''(E') / (E² − E'²) dE',
/// with Δf'' linear between the points (energy[k], deltaF2[k]) and zero outside them. Each
/// straight piece is integrated in closed form, so the result is exact for such a Δf''.
/// energy must be positive and must not fall; two points at one energy are a jump of Δf''
/// there, from the first value to the second. Where Δf'' is cut off at the first or last point
/// with a value other than zero, the transform has a logarithmic singularity there; at that very
/// energy its finite part is returned. The pieces near each energy are summed in closed form and
/// the far ones through series expansions, in O((n + m) log(n + m)) time and O(n + m) memory;
/// the result stays within 10⁻¹³ e of the exact transform, closer than the pairwise sum below.
/// An energy in at that is not a finite number gets NaN. poll, when given, is called every few
/// milliseconds of work; an exception it throws ends the transform and passes to the caller.
std::vector<Real> kramersKronigShift(std::span<const Real> energy, std::span<const Real> deltaF2,
                                     std::span<const Real> at,
                                     const std::function<void()>& poll = {});

/// The same transform summed over every pair of a point and an energy, in O(n·m) time: the
/// reference the fast form is checked against. Its terms, gathered point by point, grow with
/// the change of slope at each point and cancel, so it rounds by up to about 10⁻⁸ e on long
/// noisy curves and more where a step rises over a small fraction of an eV.
std::vector<Real> kramersKronigShiftPairwise(std::span<const Real> energy,
                                             std::span<const Real> deltaF2,
                                             std::span<const Real> at);

/// kramersKronigShift evaluated at the points themselves (at == energy).
std::vector<Real> kramersKronigShiftAtPoints(std::span<const Real> energy,
                                             std::span<const Real> deltaF2,
                                             const std::function<void()>& poll = {});

} // namespace vortela
