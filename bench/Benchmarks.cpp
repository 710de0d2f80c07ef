// The program's interactive operations, timed on the real data files and the main window's
// bitmap: Sb (51) in slot 1 and U (92) in slot 2 from the Sasaki data set.

#include "app/Program.h"
#include "bench/DesktopScreen.h"
#include "bench/WorkingDirectory.h"
#include "data/Loader.h"
#include "query/EnergyQuery.h"
#include "query/ResultsFile.h"
#include "toolkit/controls/MouseButton.h"
#include "toolkit/services/Messages.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using vortela::Program;
using vortela::ProgramState;

constexpr int Antimony = 51;
constexpr int Uranium = 92;
constexpr int SasakiItem = 1;
// The main window's bitmap.
constexpr int ImageWidth = 1008;
constexpr int ImageHeight = 423;

// Set up in main, once the application object exists.
const vortela::bench::WorkingDirectory* directory = nullptr;
Program* program = nullptr;

void selectAntimonyAndUranium(ProgramState& state) {
    state.DataSetItem = SasakiItem;
    state.selection.SelectedElements = {Antimony, Uranium};
    state.selection.SelectionCount = 2;
}

// A column or row that sweeps back and forth over [low, high] as the iterations go on.
int sweep(long long iteration, int low, int high, int step) {
    const long long span = high - low;
    const long long position = (iteration * step) % (2 * span);
    return low + static_cast<int>(position <= span ? position : 2 * span - position);
}

void benchmarkLoadTwoElements(benchmark::State& run) {
    ProgramState state;
    selectAntimonyAndUranium(state);
    std::string warning;
    const vortela::LoadCallbacks callbacks{[&warning](const std::string& text) { warning = text; },
                                           [] {}};
    for (auto _ : run) {
        const vortela::LoadOutcome outcome =
            vortela::loadSelectedElements(state, callbacks, directory->path());
        benchmark::DoNotOptimize(outcome);
    }
    if (!warning.empty()) {
        run.SkipWithError(warning.c_str());
    }
}

void benchmarkDrawDiagram(benchmark::State& run) {
    program->state.Plot = program->state.FullRange;
    for (auto _ : run) {
        program->mainWindow.drawDiagram();
    }
}

// The part of the drawing that leaves the finished diagram on the clipboard.
void benchmarkClipboardCopy(benchmark::State& run) {
    program->mainWindow.drawDiagram();
    for (auto _ : run) {
        program->mainWindow.diagramImage.copyToClipboard();
    }
}

// A move over the diagram, as the mouse sweeps across it: the readout grid, then the dotted line
// over the clean picture. The repaint it schedules is not part of it.
void benchmarkMouseMoveReadout(benchmark::State& run) {
    program->mainWindow.drawDiagram();
    long long iteration = 0;
    for (auto _ : run) {
        program->mainWindow.onDiagramMouseMove(sweep(iteration++, 0, ImageWidth, 7),
                                               ImageHeight / 2);
    }
}

// A move while a zoom rectangle is dragged from near the top left corner, the rectangle growing
// and shrinking over the whole diagram.
void benchmarkZoomDragMove(benchmark::State& run) {
    program->mainWindow.drawDiagram();
    constexpr int PressX = 40;
    constexpr int PressY = 30;
    program->mainWindow.onDiagramMouseDown(toolkit::MouseButton::Left, PressX, PressY);
    long long iteration = 0;
    for (auto _ : run) {
        program->mainWindow.onDiagramMouseMove(sweep(iteration, 0, ImageWidth, 7),
                                               sweep(iteration, 0, ImageHeight, 3));
        ++iteration;
    }
    // A release where the press was ends the drag without zooming.
    program->mainWindow.onDiagramMouseUp(toolkit::MouseButton::Left, PressX, PressY);
}

// The Differences window's activation: both elements resampled, the differences drawn.
void benchmarkDifferences(benchmark::State& run) {
    for (auto _ : run) {
        program->differencesWindow.onActivated();
    }
}

// An energy typed into the query box: read, converted, looked up in both elements.
void benchmarkQuery(benchmark::State& run) {
    for (auto _ : run) {
        const vortela::QueryOutcome outcome = vortela::readEnergyBox(program->state, "12345");
        benchmark::DoNotOptimize(outcome);
    }
}

// The text alone, without the file: the part of the results file that is the program's own work
// rather than the disk's.
void benchmarkResultsFileText(benchmark::State& run) {
    for (auto _ : run) {
        const std::string content = vortela::formatResultsFile(program->state);
        benchmark::DoNotOptimize(content);
    }
}

void benchmarkResultsFile(benchmark::State& run) {
    const std::string path =
        (std::filesystem::path(directory->path()) / vortela::resultsFileName()).string();
    for (auto _ : run) {
        vortela::writeResultsFile(path, vortela::formatResultsFile(program->state));
    }
}

// "Print Sreen" to a PDF file: the whole main window on one landscape page. The counters give
// the size of the file written and the peak resident memory of the process so far (run this
// benchmark alone, --benchmark_filter=PrintScreen, for the peak of the print itself).
void benchmarkPrintScreenToPdf(benchmark::State& run) {
    const std::string path = (std::filesystem::path(directory->path()) / "screen.pdf").string();
    program->mainWindow.printer().setOutputFile(path);
    for (auto _ : run) {
        program->mainWindow.printer().printForm(program->mainWindow.window);
    }
    run.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    run.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Medians of a few repetitions; each timed for long enough to steady it, the whole run well
// under a minute.
void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(benchmarkLoadTwoElements)->Apply(configure);
BENCHMARK(benchmarkDrawDiagram)->Apply(configure);
BENCHMARK(benchmarkClipboardCopy)->Apply(configure);
BENCHMARK(benchmarkMouseMoveReadout)->Apply(configure);
BENCHMARK(benchmarkZoomDragMove)->Apply(configure);
BENCHMARK(benchmarkDifferences)->Apply(configure);
BENCHMARK(benchmarkQuery)->Apply(configure);
BENCHMARK(benchmarkResultsFileText)->Apply(configure);
BENCHMARK(benchmarkResultsFile)->Apply(configure);
// A page takes long enough that a few single prints give a steady figure.
BENCHMARK(benchmarkPrintScreenToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Loads and draws Sb and U as the "Draw" button does, and checks the picture is the one the
// figures are meant for.
bool prepare(Program& shown, const toolkit::CapturedMessages& messages) {
    selectAntimonyAndUranium(shown.state);
    shown.mainWindow.dataSetChoice.setItemIndex(SasakiItem);
    shown.mainWindow.show();
    shown.mainWindow.onDraw();
    if (!messages.log.empty()) {
        std::fprintf(stderr, "vortela-bench: the program said: %s\n", messages.log[0].c_str());
        return false;
    }
    const QImage picture = shown.mainWindow.diagramImage.picture();
    if (picture.width() != ImageWidth || picture.height() != ImageHeight ||
        !shown.diagram.DiagramShown || shown.state.Curves.slot(2).PointCount == 0) {
        std::fprintf(stderr,
                     "vortela-bench: expected a diagram of Sb and U on %d x %d pixels, "
                     "got %d x %d\n",
                     ImageWidth, ImageHeight, picture.width(), picture.height());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const vortela::bench::DesktopScreen screen;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // No message box may open and wait for a click.
    toolkit::CapturedMessages messages;
    const vortela::bench::WorkingDirectory workingDirectory;
    directory = &workingDirectory;
    auto shown = std::make_unique<Program>(workingDirectory.path());
    program = shown.get();
    if (!prepare(*shown, messages)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!messages.log.empty()) {
        std::fprintf(stderr, "vortela-bench: the program said: %s\n", messages.log[0].c_str());
        return 1;
    }
    return 0;
}
