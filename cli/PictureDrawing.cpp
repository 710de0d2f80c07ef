#include "cli/PictureDrawing.h"

#include "cli/DataSetNames.h"
#include "cli/SvgPicture.h"
#include "data/Loader.h"
#include "plot/DiagramState.h"
#include "plot/MainDiagram.h"
#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/PainterCanvas.h"

#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <optional>
#include <stdexcept>
#include <utility>

namespace vortela::cli {

namespace {

// PDF pages are measured in points, 72 to the inch; the picture's pixels are at 96.
constexpr double PointsPerInch = 72.0;

std::runtime_error unwritable(const Request& request, const QString& reason) {
    return std::runtime_error(request.outFile + ": cannot be written (" + reason.toStdString() +
                              ")");
}

QString outName(const Request& request) {
    return QString::fromStdString(request.outFile);
}

// Draws the diagram through a painter on a vector device, at the screen's 96 dots per inch.
void paintDiagram(QPaintDevice& device, const Request& request, const ProgramState& state) {
    QPainter painter(&device);
    toolkit::PainterCanvas canvas(painter, toolkit::ScreenDotsPerInch);
    DiagramState diagram;
    drawMainDiagram(canvas, request.width, request.height, state, diagram);
}

void openForWriting(QFile& file, const Request& request) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw unwritable(request, file.errorString());
    }
}

void finish(QFile& file, const Request& request) {
    file.close();
    if (file.error() != QFileDevice::NoError) {
        throw unwritable(request, file.errorString());
    }
}

void writeSvg(const Request& request, const ProgramState& state) {
    QFile file(outName(request));
    openForWriting(file, request);
    const std::string svg = svgPicture(request, state);
    if (file.write(svg.data(), static_cast<qint64>(svg.size())) !=
        static_cast<qint64>(svg.size())) {
        throw unwritable(request, file.errorString());
    }
    finish(file, request);
}

void writePdf(const Request& request, const ProgramState& state) {
    QFile file(outName(request));
    openForWriting(file, request);
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(static_cast<int>(toolkit::ScreenDotsPerInch));
        const double scale = PointsPerInch / toolkit::ScreenDotsPerInch;
        pdf.setPageSize(QPageSize(QSizeF(request.width * scale, request.height * scale),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QString::fromStdString(diagramTitle(state)));
        pdf.setCreator(QStringLiteral("vortela-cli"));
        paintDiagram(pdf, request, state);
    }
    finish(file, request);
}

} // namespace

ProgramState loadPlotState(const Request& request, const std::filesystem::path& folder) {
    ProgramState state;
    state.DataSetItem = dataSetItem(request.dataSet);
    for (int z : request.elements) {
        state.selection.SelectionCount += 1;
        state.selection.element(state.selection.SelectionCount) = z;
    }
    std::optional<std::string> warning;
    const LoadOutcome outcome = loadSelectedElements(
        state, {[&warning](const std::string& text) { warning = text; }, [] {}}, folder.string());
    if (outcome != LoadOutcome::Complete) {
        throw std::runtime_error(warning.value_or("nothing to draw"));
    }
    if (request.rangeMin && request.rangeMax) {
        state.Plot.EnergyMin = *request.rangeMin;
        state.Plot.EnergyMax = *request.rangeMax;
    }
    return state;
}

QImage drawDiagramBitmap(const Request& request, const ProgramState& state) {
    toolkit::BitmapCanvas canvas(request.width, request.height);
    DiagramState diagram;
    drawMainDiagram(canvas, request.width, request.height, state, diagram);
    return std::as_const(canvas).image();
}

void writePicture(const Request& request, const std::filesystem::path& folder) {
    const ProgramState state = loadPlotState(request, folder);
    switch (request.pictureFormat) {
    case PictureFormat::Png: {
        QFile file(outName(request));
        openForWriting(file, request);
        if (!drawDiagramBitmap(request, state).save(&file, "PNG")) {
            throw unwritable(request, file.errorString());
        }
        finish(file, request);
        return;
    }
    case PictureFormat::Svg:
        writeSvg(request, state);
        return;
    case PictureFormat::Pdf:
        writePdf(request, state);
        return;
    }
}

} // namespace vortela::cli
