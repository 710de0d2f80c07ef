#include "toolkit/printing/Printer.h"

#include "toolkit/controls/Form.h"
#include "toolkit/printing/PrinterDocument.h"
#include "toolkit/services/FileDialogs.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

namespace toolkit {

namespace {
constexpr double LayoutDotsPerInch = 96.0;
} // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer::~Printer() = default;

bool Printer::setup() {
    return executePrinterSetup(*printer_);
}

void Printer::setOutputFile(const std::string& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(path));
}

void Printer::requirePrinter() const {
    const bool toFile =
        printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty();
    if (!toFile && QPrinterInfo::availablePrinters().isEmpty()) {
        throw std::runtime_error(NoPrinterMessage);
    }
}

void Printer::printPage(const std::function<void(Canvas& page)>& draw) {
    requirePrinter();
    PrinterDocument document;
    draw(document.beginDoc(*printer_));
    document.endDoc();
}

void Printer::printForm(const Form& form) {
    requirePrinter();
    printer_->setFullPage(true);
    printer_->setPageOrientation(QPageLayout::Landscape);
    printer_->setDocName(QString());
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        throw std::runtime_error("printer " + printer_->printerName().toStdString() +
                                 ": cannot start a document");
    }
    // The window is rendered once into a bitmap at its size on the screen, from its own
    // controls, so other windows lying over it do not appear; the page gets that one picture,
    // scaled. Rendering the controls straight onto the page at the printer's resolution would
    // make the PDF engine rasterise each of them at that resolution, which took seconds and a
    // gigabyte for one page.
    QWidget* client = form.client();
    QImage picture(client->size(), QImage::Format_RGB32);
    picture.fill(client->palette().color(QPalette::Window));
    client->render(&picture, QPoint(0, 0), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const double scale = printer_->resolution() / LayoutDotsPerInch;
    painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
    if (!painter.end()) {
        throw std::runtime_error("printer: the document could not be finished");
    }
}

} // namespace toolkit
