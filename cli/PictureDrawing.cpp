#include "cli/PictureDrawing.h"

#include "cli/DataSetNames.h"
#include "cli/ScanCommand.h"
#include "cli/SvgPicture.h"
#include "data/DataSetComparison.h"
#include "data/Elements.h"
#include "data/FileReplace.h"
#include "data/Loader.h"
#include "plot/DiagramState.h"
#include "plot/MainDiagram.h"
#include "plot/PaperFigure.h"
#include "scan/ScanComparison.h"
#include "scan/ScanFile.h"
#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/PainterCanvas.h"
#include "toolkit/canvas/PainterFigureCanvas.h"
#include "toolkit/canvas/SvgFigureCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vortela::cli {

namespace {

// PDF pages are measured in points, 72 to the inch; the picture's pixels are at 96.
constexpr double PointsPerInch = 72.0;

std::runtime_error unwritable(const Request& request, const QString& reason) {
    return std::runtime_error(request.outFile + ": cannot be written (" + reason.toStdString() +
                              ")");
}

// Draws the diagram through a painter on a vector device, at the screen's 96 dots per inch.
void paintDiagram(QPaintDevice& device, const Request& request, const ProgramState& state) {
    QPainter painter(&device);
    toolkit::PainterCanvas canvas(painter, toolkit::ScreenDotsPerInch);
    DiagramState diagram;
    drawMainDiagram(canvas, request.width, request.height, state, diagram);
}

void writeSvg(QIODevice& device, const Request& request, const ProgramState& state) {
    const std::string svg = svgPicture(request, state);
    device.write(svg.data(), static_cast<qint64>(svg.size()));
}

void writePdf(QIODevice& device, const Request& request, const ProgramState& state) {
    QPdfWriter pdf(&device);
    pdf.setResolution(static_cast<int>(toolkit::ScreenDotsPerInch));
    const double scale = PointsPerInch / toolkit::ScreenDotsPerInch;
    pdf.setPageSize(QPageSize(QSizeF(request.width * scale, request.height * scale),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QString::fromStdString(diagramTitle(state)));
    pdf.setCreator(QStringLiteral("vortela-cli"));
    paintDiagram(pdf, request, state);
}

void writePng(QIODevice& device, const Request& request, const ProgramState& state) {
    if (!drawDiagramBitmap(request, state).save(&device, "PNG")) {
        throw unwritable(request, QStringLiteral("the PNG encoder failed"));
    }
}

// A paper figure's title: its curves' element and data set names, each once.
std::string figureTitle(const FigureDescription& figure) {
    std::string title = "f\xE2\x80\xB2 and f\xE2\x80\xB3:";
    for (const FigureCurve& curve : figure.Curves) {
        if (!curve.IsF2) {
            // The label less its " f′".
            title +=
                (title.back() == ':' ? " " : ", ") +
                curve.Label.substr(0, curve.Label.size() - std::string(" f\xE2\x80\xB2").size());
        }
    }
    return title;
}

void writeFigureSvg(QIODevice& device, const FigureDescription& figure, const std::string& title) {
    toolkit::SvgFigureCanvas canvas(figure.Width, figure.Height);
    drawPaperFigure(canvas, figure);
    const std::string svg = canvas.document(title);
    device.write(svg.data(), static_cast<qint64>(svg.size()));
}

// The page is the figure's size in points, painted in points, the fonts embedded by the
// writer.
void writeFigurePdf(QIODevice& device, const FigureDescription& figure, const std::string& title) {
    QPdfWriter pdf(&device);
    pdf.setResolution(static_cast<int>(PointsPerInch));
    pdf.setPageSize(QPageSize(QSizeF(figure.Width, figure.Height), QPageSize::Point, QString(),
                              QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QString::fromStdString(title));
    pdf.setCreator(QStringLiteral("vortela-cli"));
    QPainter painter(&pdf);
    toolkit::PainterFigureCanvas canvas(painter);
    drawPaperFigure(canvas, figure);
}

// The figure's size in inches times the resolution, in whole pixels; the file says its
// resolution so that a word processor places it at its size.
void writeFigurePng(QIODevice& device, const Request& request, const FigureDescription& figure) {
    const double pixelsPerPoint = request.dpi / PointsPerInch;
    QImage image(static_cast<int>(std::lround(figure.Width * pixelsPerPoint)),
                 static_cast<int>(std::lround(figure.Height * pixelsPerPoint)),
                 QImage::Format_RGB32);
    constexpr double InchesPerMetre = 100 / 2.54;
    // Painted at 72 dots per inch scaled up, so that a point is a point for the fonts too.
    image.setDotsPerMeterX(static_cast<int>(std::lround(PointsPerInch * InchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(PointsPerInch * InchesPerMetre)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        toolkit::PainterFigureCanvas canvas(painter);
        drawPaperFigure(canvas, figure);
    }
    image.setDotsPerMeterX(static_cast<int>(std::lround(request.dpi * InchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(request.dpi * InchesPerMetre)));
    if (!image.save(&device, "PNG")) {
        throw unwritable(request, QStringLiteral("the PNG encoder failed"));
    }
}

// The picture is made in memory and replaces the file only once whole: written to a
// temporary file beside it, every write, the flush and the close checked, then renamed over
// it. A full disk or a second plot to the same name never leaves a cut or mixed file, and a
// failure leaves the old picture as it was.
void writeWhole(const Request& request, const std::function<void(QIODevice&)>& write) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
    }
    try {
        replaceFile(request.outFile,
                    std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::system_error& error) {
        throw unwritable(request, QString::fromStdString(error.code().message()));
    }
}

} // namespace

QImage drawDiagramBitmap(const Request& request, const ProgramState& state) {
    toolkit::BitmapCanvas canvas(request.width, request.height);
    DiagramState diagram;
    drawMainDiagram(canvas, request.width, request.height, state, diagram);
    return std::as_const(canvas).image();
}

void writePicture(const Request& request, const std::filesystem::path& folder,
                  std::vector<std::string>& warnings) {
    if (request.style == PlotStyle::Paper) {
        const FigureDescription figure =
            describeFigure(loadFigureSeries(request, folder, warnings), figureOptionsOf(request));
        const std::string title = figureTitle(figure);
        switch (request.pictureFormat) {
        case PictureFormat::Png:
            writeWhole(request,
                       [&](QIODevice& device) { writeFigurePng(device, request, figure); });
            return;
        case PictureFormat::Svg:
            writeWhole(request, [&](QIODevice& device) { writeFigureSvg(device, figure, title); });
            return;
        case PictureFormat::Pdf:
            writeWhole(request, [&](QIODevice& device) { writeFigurePdf(device, figure, title); });
            return;
        }
        return;
    }
    const ProgramState state = loadPlotState(request, folder, warnings);
    const auto write = [&](void (*writer)(QIODevice&, const Request&, const ProgramState&)) {
        writeWhole(request, [&](QIODevice& device) { writer(device, request, state); });
    };
    switch (request.pictureFormat) {
    case PictureFormat::Png:
        write(writePng);
        return;
    case PictureFormat::Svg:
        write(writeSvg);
        return;
    case PictureFormat::Pdf:
        write(writePdf);
        return;
    }
}

} // namespace vortela::cli
