#pragma once

#include "data/CurveStore.h"
#include "data/ProgramState.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace vortela::test {

/// A point of a hand-made curve.
struct TestPoint {
    Real Energy;
    Real F1;
    Real F2;
};

/// Fills a slot with the points in order; F1MinIndex is left for the test to set.
inline void fillSlot(CurveSlot& slot, const std::string& symbol,
                     std::initializer_list<TestPoint> points) {
    slot = CurveSlot{};
    slot.Symbol = symbol;
    std::size_t i = 0;
    for (const TestPoint& point : points) {
        slot.Energy[i] = point.Energy;
        slot.F1[i] = point.F1;
        slot.F2[i] = point.F2;
        ++i;
    }
    slot.PointCount = static_cast<std::int32_t>(i);
}

using Op = toolkit::RecordingCanvas::Op;
using Call = toolkit::RecordingCanvas::Call;

/// The calls of one kind made with a pen of the given colour.
inline std::vector<Call> callsWithPen(const toolkit::RecordingCanvas& canvas, Op op,
                                      toolkit::Colour colour) {
    std::vector<Call> result;
    for (const Call& call : canvas.callsOf(op)) {
        if (call.pen.colour == colour) {
            result.push_back(call);
        }
    }
    return result;
}

/// Whether a LineTo from `from` to `to` was recorded.
inline bool hasLine(const std::vector<Call>& lines, toolkit::Point from, toolkit::Point to) {
    for (const Call& call : lines) {
        if (call.op == Op::LineTo && call.x1 == from.x && call.y1 == from.y && call.x2 == to.x &&
            call.y2 == to.y) {
            return true;
        }
    }
    return false;
}

} // namespace vortela::test
