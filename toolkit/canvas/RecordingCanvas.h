#pragma once

#include "toolkit/canvas/Canvas.h"

#include <string>
#include <vector>

namespace toolkit {

/// A canvas that keeps the list of calls made on it, with the pen, brush and font of each,
/// so tests can assert exactly what a drawing routine did.
///
/// Text metrics are fixed and independent of any font engine: every character is
/// CharWidth pixels wide and a line is LineHeight pixels high.
class RecordingCanvas : public Canvas {
public:
    static constexpr int CharWidth = 6;
    static constexpr int LineHeight = 13;

    enum class Op { MoveTo, LineTo, Rectangle, Ellipse, FillRect, TextOut, TextRect };

    struct Call {
        Op op;
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        std::string text;
        Pen pen;
        Brush brush;
        Font font;
    };

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fillRect(const Rect& rect) override;
    void textOut(int x, int y, const std::string& text) override;
    void textRect(const Rect& rect, int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    /// The calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;
    /// The texts written by TextOut, in order.
    std::vector<std::string> texts() const;

private:
    void record(Op op, int x1, int y1, int x2, int y2, std::string text = {});
    std::vector<Call> calls_;
};

} // namespace toolkit
