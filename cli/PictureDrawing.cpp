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
#include "scan/ScanComparison.h"
#include "scan/ScanFile.h"
#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/PainterCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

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

// The picture is made in memory and replaces the file only once whole: written to a
// temporary file beside it, every write, the flush and the close checked, then renamed over
// it. A full disk or a second plot to the same name never leaves a cut or mixed file, and a
// failure leaves the old picture as it was.
void writeWhole(const Request& request,
                const std::function<void(QIODevice&, const Request&, const ProgramState&)>& write,
                const ProgramState& state) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        write(buffer, request, state);
    }
    try {
        replaceFile(request.outFile,
                    std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::system_error& error) {
        throw unwritable(request, QString::fromStdString(error.code().message()));
    }
}

} // namespace

ProgramState loadPlotState(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings) {
    ProgramState state;
    state.DataSetItem = dataSetItem(request.dataSet);
    for (int z : request.elements) {
        state.selection.SelectionCount += 1;
        state.selection.element(state.selection.SelectionCount) = z;
    }
    if (request.scanFile) {
        // As the window's "Compare with > Scan file...": the scan of the one element, scaled
        // to the data set shown, takes the second slot.
        const ScanTable table = readScanFile(*request.scanFile);
        warnings = table.warnings;
        const ScanForComparison scan =
            compareScanTable(state, table, scanOptionsOf(request, std::string()), folder.string());
        warnings = scan.warnings;
        if (startScanComparison(state, scan.curve) != ComparisonStart::Started) {
            throw std::runtime_error(table.fileName + ": the scan cannot be drawn beside " +
                                     spellSymbol(elementSymbol(request.elements.front())));
        }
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

void writePicture(const Request& request, const std::filesystem::path& folder,
                  std::vector<std::string>& warnings) {
    const ProgramState state = loadPlotState(request, folder, warnings);
    switch (request.pictureFormat) {
    case PictureFormat::Png:
        writeWhole(request, writePng, state);
        return;
    case PictureFormat::Svg:
        writeWhole(request, writeSvg, state);
        return;
    case PictureFormat::Pdf:
        writeWhole(request, writePdf, state);
        return;
    }
}

} // namespace vortela::cli
