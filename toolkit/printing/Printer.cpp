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

Printer::Printer() = default;

Printer::~Printer() = default;

QPrinter& Printer::qprinter() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

bool Printer::setup() {
    return executePrinterSetup(qprinter());
}

void Printer::setOutputFile(const std::string& path) {
    qprinter().setOutputFormat(QPrinter::PdfFormat);
    qprinter().setOutputFileName(QString::fromStdString(path));
}

void Printer::requirePrinter() {
    const QPrinter& printer = qprinter();
    const bool toFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && QPrinterInfo::availablePrinters().isEmpty()) {
        throw std::runtime_error(NoPrinterMessage);
    }
}

void Printer::printPage(const std::function<void(Canvas& page)>& draw) {
    requirePrinter();
    PrinterDocument document;
    draw(document.beginDoc(qprinter()));
    document.endDoc();
}

void Printer::printForm(const Form& form) {
    requirePrinter();
    QPrinter& printer = qprinter();
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw std::runtime_error("printer " + printer.printerName().toStdString() +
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
    const double scale = printer.resolution() / LayoutDotsPerInch;
    painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
    if (!painter.end()) {
        throw std::runtime_error("printer: the document could not be finished");
    }
}

} // namespace toolkit
