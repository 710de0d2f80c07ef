/*
 * Prints to a PDF file and checks the document's life cycle and where the drawing lands on the
 * sheet. One test reads the page size from the PDF text, and another turns the page into an image
 * and probes single pixels. The rest check that a document opens and closes in order, keeps its
 * canvas settings, and lets go of the printer even when drawing fails.
 */
#include "toolkit/printing/PrinterDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace toolkit {
namespace {

constexpr Colour Blue{0, 0, 255};

/// A PDF printer writing into its own temporary folder.
class PrinterDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is printed without a
        // folder.
        ASSERT_TRUE(folder_.isValid());
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(pdfPath());
    }

    QString pdfPath() const { return folder_.filePath("page.pdf"); }

    /// Prints the page frame with a pen of 4 dots, set before the document starts.
    void printFrame() {
        PrinterDocument document;
        // Set on the canvas before beginDoc, so the frame comes out 4 dots wide only if the
        // settings carry over to the page.
        document.canvas().pen.width = 4;
        Canvas& page = document.beginDoc(printer_);
        // Without a solid brush the inside of the frame stays empty, which the probes on the
        // inside rely on.
        page.brush.solid = false;
        page.rectangle(117, 117, 3294, 2340);
        // Completes the PDF, which the tests read only after this helper returns.
        document.endDoc();
        EXPECT_FALSE(document.printing());
    }

    // Declared before the printer and so destroyed after it: the folder outlasts whatever still
    // writes to it.
    QTemporaryDir folder_;
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PrinterDocumentTest, PrintsOneLandscapePage) {
    printFrame();
    QFile file(pdfPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // search.
    const QString pdf = QString::fromLatin1(file.readAll());
    // The [^s] keeps the page tree's /Pages entry from being counted as a page.
    EXPECT_EQ(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    const QRegularExpressionMatch box =
        QRegularExpression(
            "/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)")
            .match(pdf);
    ASSERT_TRUE(box.hasMatch());
    // A media box gives two opposite corners in points of 1/72 inch. The frame's 3294 dots come to
    // 3294 × 72 / 300 = 790.56 points and its 2340 dots to 561.6.
    const double pageWidth = box.captured(3).toDouble() - box.captured(1).toDouble();
    const double pageHeight = box.captured(4).toDouble() - box.captured(2).toDouble();
    EXPECT_GT(pageWidth, pageHeight) << "landscape";
    // The frame's far corner, 3294 × 2340 dots at 300 dpi, lies on the sheet.
    EXPECT_GT(pageWidth, 3294 * 72.0 / 300);
    EXPECT_GT(pageHeight, 2340 * 72.0 / 300);
}

TEST_F(PrinterDocumentTest, FrameLandsOnTheSheetInPrinterDots) {
    const QString rasteriser = "/usr/bin/pdftoppm";
    if (!QFileInfo::exists(rasteriser)) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    printFrame();
    const QString prefix = folder_.filePath("page");
    QProcess process;
    // At 300 dpi one image pixel is one printer dot, so the probes use the drawing's own
    // coordinates. The -singlefile option leaves out the page number, which makes the file name
    // predictable.
    process.start(rasteriser, {"-r", "300", "-png", "-singlefile", pdfPath(), prefix});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage sheet(prefix + ".png");
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(sheet.width(), sheet.height());
    auto grey = [&](int x, int y) { return qGray(sheet.pixel(x, y)); };
    struct Probe {
        const char* name;
        int x;
        int y;
        bool inked;
    };
    // Inked probes lie within 3 dots of the frame's coordinates, and the nearest blank ones are 6
    // or 7 dots outside.
    const Probe probes[] = {
        {"top-left corner of the frame", 118, 118, true},
        {"bottom-right corner of the frame", 3291, 2337, true},
        {"frame's left edge, half way down", 119, 1200, true},
        {"outside the top-left corner", 110, 110, false},
        {"outside the bottom-right corner", 3300, 2346, false},
        {"inside the frame", 200, 200, false},
        {"middle of the page", 1700, 1200, false},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        if (probe.inked) {
            // The gap between 100 and 200 makes a half-covered edge pixel fail either way.
            EXPECT_LT(grey(probe.x, probe.y), 100);
        } else {
            EXPECT_GT(grey(probe.x, probe.y), 200);
        }
    }
}

TEST_F(PrinterDocumentTest, KeepsCanvasSettingsAndRefusesASecondOpenDocument) {
    PrinterDocument document;
    EXPECT_FALSE(document.printing());
    EXPECT_NO_THROW(document.endDoc()) << "ending with no document does nothing";

    Canvas& page = document.beginDoc(printer_);
    EXPECT_TRUE(document.printing());
    EXPECT_EQ(page.penPos(), (Point{0, 0}));
    // The refusal leaves the first document open, and the page is still drawn on below.
    EXPECT_THROW(document.beginDoc(printer_), std::logic_error);
    page.font = {"Arial", 10, Blue};
    page.textOut(50, 10, "VORTELA2");
    // Writing text moves the pen right by the width of the text and leaves its height on the page
    // unchanged.
    EXPECT_EQ(page.penPos(), (Point{50 + page.textWidth("VORTELA2"), 10}));
    document.endDoc();
    EXPECT_FALSE(printer_.paintingActive());

    Canvas& next = document.beginDoc(printer_);
    // The font was set during the previous document and has to survive into the next one.
    EXPECT_EQ(next.font, (Font{"Arial", 10, Blue}));
    document.endDoc();
}

TEST_F(PrinterDocumentTest, DocumentLeftOpenIsClosedOnTheWayOut) {
    auto printAndFail = [this] {
        // The exception leaves without endDoc, so it is the destructor that must end the printing.
        PrinterDocument document;
        document.beginDoc(printer_).rectangle(117, 117, 3294, 2340);
        throw std::runtime_error("drawing failed");
    };
    EXPECT_THROW(printAndFail(), std::runtime_error);
    EXPECT_FALSE(printer_.paintingActive());

    PrinterDocument next;
    // The same printer accepts a new document only if the failed one has really let go of it.
    EXPECT_NO_THROW(next.beginDoc(printer_));
    next.endDoc();
}

} // namespace
} // namespace toolkit
