#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/PainterCanvas.h"

#include <QPainter>

class QPrinter;

namespace toolkit {

/// One-page documents on a printer, drawn through a canvas in printer dots.
///
/// BeginDoc sets the printer to landscape, 300 dpi and full-page mode, so that device point
/// (0, 0) is the sheet's top-left corner and the page frame (117, 117)–(3294, 2340) fits a
/// landscape A4 or Letter sheet. The job has no document name. A document still open when the
/// object goes away (an early return, an exception) is aborted where the printer allows it and
/// closed in any case, so the printer is never left busy.
class PrinterDocument {
public:
    static constexpr int DotsPerInch = 300;

    PrinterDocument();
    ~PrinterDocument();
    PrinterDocument(const PrinterDocument&) = delete;
    PrinterDocument& operator=(const PrinterDocument&) = delete;

    /// The printer's canvas. Its pen, brush and font may be set before BeginDoc and keep their
    /// values from one document to the next; it draws nothing outside a document.
    Canvas& canvas() { return canvas_; }

    /// Starts a document on printer, which must outlive it, and returns the page's canvas,
    /// its position at (0, 0). Throws std::runtime_error when the printer cannot start, and
    /// std::logic_error when a document is already open.
    Canvas& beginDoc(QPrinter& printer);
    /// Ends the document and sends it to the printer; does nothing when none is open.
    void endDoc();
    /// Whether a document is open.
    bool printing() const { return printer_ != nullptr; }

private:
    QPainter painter_;
    PainterCanvas canvas_;
    QPrinter* printer_ = nullptr;
};

} // namespace toolkit
