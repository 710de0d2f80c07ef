/*
 * Lends a painter on the caller's printer to the canvas for one landscape page and takes it back
 * when the document ends. The stored printer pointer marks an open document; it is set only once
 * the painter has started, so a failed start leaves nothing to abort.
 */
#include "toolkit/printing/PrinterDocument.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <stdexcept>
#include <string>

namespace toolkit {

PrinterDocument::PrinterDocument() : canvas_(DotsPerInch) {}

PrinterDocument::~PrinterDocument() {
    if (printer_ != nullptr) {
        // The abort comes first because ending the painter would otherwise finish the job.
        printer_->abort();
        painter_.end();
    }
}

Canvas& PrinterDocument::beginDoc(QPrinter& printer) {
    if (printer_ != nullptr) {
        throw std::logic_error("printer: a document is already open");
    }
    printer.setFullPage(true);
    printer.setResolution(DotsPerInch);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString());
    if (!painter_.begin(&printer)) {
        const QString name =
            printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
        throw std::runtime_error("printer " + name.toStdString() + ": cannot start a document");
    }
    printer_ = &printer;
    // Fonts follow the resolution the printer actually took.
    canvas_.setPainter(&painter_, printer.resolution());
    canvas_.moveTo(0, 0);
    return canvas_;
}

void PrinterDocument::endDoc() {
    if (printer_ == nullptr) {
        return;
    }
    // Cleared before the painter ends, so the destructor does not abort a document whose end has
    // failed.
    printer_ = nullptr;
    canvas_.setPainter(nullptr, DotsPerInch);
    if (!painter_.end()) {
        throw std::runtime_error("printer: the document could not be finished");
    }
}

} // namespace toolkit
