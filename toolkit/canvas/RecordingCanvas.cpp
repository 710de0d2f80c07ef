/*
 * Turns each drawing call into an entry of one list, stamped with the pen, brush and font in force
 * at that moment, so later style changes leave earlier entries alone. lineTo and textOut also move
 * position_, where the next lineTo starts; box, fill and textRect calls leave it. Measuring adds
 * no entry.
 */
#include "toolkit/canvas/RecordingCanvas.h"

#include <utility>

namespace toolkit {

namespace {

// Counts code points, so that a UTF-8 "Å" is one character wide like any other.
int characterCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "Å" is C3 85, and only
        // C3 counts.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace

void RecordingCanvas::record(Op op, int x1, int y1, int x2, int y2, std::string text) {
    calls_.push_back(Call{op, x1, y1, x2, y2, std::move(text), pen, brush, font});
}

void RecordingCanvas::moveTo(int x, int y) {
    record(Op::MoveTo, x, y, x, y);
    Canvas::moveTo(x, y);
}

void RecordingCanvas::lineTo(int x, int y) {
    // Has to read position_ before the next line replaces it.
    record(Op::LineTo, position_.x, position_.y, x, y);
    position_ = {x, y};
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2) {
    record(Op::Rectangle, x1, y1, x2, y2);
}

void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2) {
    record(Op::Ellipse, x1, y1, x2, y2);
}

void RecordingCanvas::fillRect(const Rect& rect) {
    record(Op::FillRect, rect.left, rect.top, rect.right, rect.bottom);
}

void RecordingCanvas::textOut(int x, int y, const std::string& text) {
    // The far corner comes from the fixed metrics: "Axis" at (10, 20) is stored as 10, 20, 34, 33.
    record(Op::TextOut, x, y, x + textWidth(text), y + LineHeight, text);
    position_ = {x + textWidth(text), y};
}

void RecordingCanvas::textRect(const Rect& rect, int x, int y, const std::string& text) {
    // Mixes two sources: the text's origin, then the rectangle's far corner.
    record(Op::TextRect, x, y, rect.right, rect.bottom, text);
}

int RecordingCanvas::textWidth(const std::string& text) {
    return characterCount(text) * CharWidth;
}

int RecordingCanvas::textHeight(const std::string&) {
    return LineHeight;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::callsOf(Op op) const {
    std::vector<Call> result;
    for (const Call& call : calls_) {
        if (call.op == op) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> result;
    for (const Call& call : calls_) {
        if (call.op == Op::TextOut) {
            result.push_back(call.text);
        }
    }
    return result;
}

} // namespace toolkit
