/*
 * Prints the fixture's page to a PDF through a real printer object, turns the PDF into an image
 * with an external program and looks for ink at known places. Probes use the page's own dot
 * coordinates as pixel positions, which holds only while the image is made at the matching
 * resolution. Where the external program is not installed, the test is skipped.
 */
#include "output/PrintedDiagram.h"

#include "PrintedDiagramFixture.h"
#include "toolkit/printing/PrinterDocument.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vortela {
namespace {

using printtest::pageX;
using printtest::pageY;

constexpr const char* Rasteriser = "/usr/bin/pdftoppm";

// The limit of 110 lets dark grey from smoothed line borders count as black. No pixel can be both
// dark and blue, as blue needs a blue channel above 150.
bool dark(QRgb pixel) {
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

bool blue(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110;
}

/// Whether some pixel of the box reaching `dx` and `dy` around (x, y) passes the test.
bool near(const QImage& image, int x, int y, int dx, int dy, bool (*test)(QRgb)) {
    // Both ends are included, so reaches of 3 and 3 search 7 × 7 = 49 pixels. Positions outside
    // the image are passed over.
    for (int row = y - dy; row <= y + dy; ++row) {
        for (int column = x - dx; column <= x + dx; ++column) {
            if (image.valid(column, row) && test(image.pixel(column, row))) {
                return true;
            }
        }
    }
    return false;
}

TEST(PrintedPage, PdfPageShowsFrameCurvesEdgesAndTitle) {
    if (!QFileInfo::exists(Rasteriser)) {
        GTEST_SKIP() << Rasteriser << " is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");

    const auto state = printtest::pageState();
    ASSERT_TRUE(printableWindow(state->Plot));
    {
        // The block ends the printer's life before the PDF is opened by the other program.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        toolkit::PrinterDocument document;
        drawPrintedDiagram(document.beginDoc(printer), *state);
        document.endDoc();
    }

    QProcess rasterise;
    // At 300 dots per inch one pixel stands for one page dot. With "-singlefile" the program adds
    // only ".png" to the given name and no page number, which gives the "page.png" read below.
    rasterise.start(Rasteriser, {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(rasterise.waitForFinished(60000));
    ASSERT_EQ(rasterise.exitCode(), 0) << rasterise.readAllStandardError().toStdString();
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());

    EXPECT_GT(page.width(), page.height()) << "landscape";
    EXPECT_GE(page.width(), 3294);
    EXPECT_GE(page.height(), 2340);

    // Points within 3 dots; the title and banner anywhere in their first line of text.
    const struct {
        const char* name;
        int x;
        int y;
        int dx;
        int dy;
        bool (*test)(QRgb);
    } probes[] = {
        {"frame top left", 117, 117, 3, 3, dark},
        {"frame bottom right", 3293, 2339, 3, 3, dark},
        {"frame top middle", 1700, 118, 3, 3, dark},
        {"circle right of Fe's f' at 4300 eV", pageX(4300) + 4, pageY(-6), 3, 3, blue},
        {"circle left of Fe's f'' at 4500 eV", pageX(4500) - 4, pageY(5), 3, 3, blue},
        {"Fe's K edge near the top", pageX(4250), 300, 3, 3, blue},
        {"Fe's K edge in the middle", pageX(4250), 1900, 3, 3, blue},
        {"Fe's K edge near the bottom", pageX(4250), 2250, 3, 3, blue},
        {"title", 1320, 35, 40, 25, dark},
        {"banner", 100, 35, 50, 25, dark},
    };
    // Circle probes aim 4 dots from the centre, near the outline at 5: for 4300 eV the centre is
    // column 417 and the probe column 421, row 1717.
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_TRUE(near(page, probe.x, probe.y, probe.dx, probe.dy, probe.test));
    }
    // Inside the frame, away from every drawing, the sheet stays white.
    EXPECT_FALSE(near(page, 2800, 1700, 3, 3, dark));
    // This spot stands for 6683 eV and the value −5.83. Both curves have ended by 6000 eV, and the
    // nearest edge lines are at columns 2617 and 3117.
    EXPECT_FALSE(near(page, 2800, 1700, 3, 3, blue));
}

} // namespace
} // namespace vortela
