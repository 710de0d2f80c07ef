#pragma once

#include "data/DataSet.h"
#include "data/Real.h"
#include "plan/WavelengthPlan.h"
#include "scan/ScanSignal.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vortela::cli {

/// Exit statuses: bad data or input, and bad usage.
inline constexpr int ExitBadInput = 1;
inline constexpr int ExitBadUsage = 2;

/// The picture the plot command draws by default: the window's diagram size.
inline constexpr int DefaultPictureWidth = 1008;
inline constexpr int DefaultPictureHeight = 423;
/// The largest picture side accepted, beyond any screen or page; a picture this size already
/// takes a quarter of a gigabyte to draw.
inline constexpr int MaxPictureSide = 8000;

enum class Command { Help, Values, Table, Edges, Plot, Plan, Scan };
enum class OutputFormat { Text, Csv, Json };
/// A file a phasing program reads, in place of the output formats: CHOOCH's .efs from scan, a
/// SHELXL DISP line or a phenix wavelength block per wavelength from plan.
enum class PhasingFormat { Efs, Shelx, Phenix };
enum class PictureFormat { Png, Svg, Pdf };
/// The window's diagram as it shows it, or a figure for a paper.
enum class PlotStyle { Window, Paper };

/// A paper figure's default size (12 cm × 8 cm, to the whole point as a PDF page holds it),
/// resolution and font size.
inline constexpr double DefaultFigureWidth = 340;
inline constexpr double DefaultFigureHeight = 227;
inline constexpr int DefaultFigureDpi = 300;
inline constexpr double DefaultFigureFontSize = 9;
/// The bounds of a paper figure's sides (2 cm and 100 cm, in points), resolution and font size.
inline constexpr double MinFigureSide = 2 / 2.54 * 72;
inline constexpr double MaxFigureSide = 100 / 2.54 * 72;
inline constexpr long long MinFigureDpi = 30;
inline constexpr long long MaxFigureDpi = 2400;
inline constexpr double MinFigureFontSize = 4;
inline constexpr double MaxFigureFontSize = 36;

/// One energy asked of the values command, with its wavelength; `asked` is the number as
/// typed without its unit, quoted for messages (quotedArgument), `byWavelength` tells which of
/// the two the user gave (whatever the option: "--energy 0.9795A" gives a wavelength) and
/// `inKiloElectronVolts` that an energy was typed in keV. Either may be beyond every table (a
/// wavelength of 1e-308 Å has an infinite energy).
struct Probe {
    Real energy = 0;     // eV
    Real wavelength = 0; // Å
    std::string asked;
    bool byWavelength = false;
    bool inKiloElectronVolts = false;
};

/// A command line read and checked, ready to run.
struct Request {
    Command command = Command::Help;
    // help: the command whose help was asked ("values --help"), or the version instead
    std::optional<Command> helpFor;
    bool showVersion = false;
    std::vector<int> elements; // atomic numbers, in the order given
    DataSet dataSet = DataSet::Sasaki;
    bool dataSetGiven = false; // --data-set was given
    OutputFormat format = OutputFormat::Text;
    std::optional<PhasingFormat> phasingFormat; // --format efs, shelx or phenix
    std::optional<std::string> dataFolder;      // --data

    // values
    std::vector<Probe> probes;
    bool interpolate = false;

    // plot
    std::string outFile;
    PictureFormat pictureFormat = PictureFormat::Png;
    int width = DefaultPictureWidth;
    int height = DefaultPictureHeight;
    std::optional<Real> rangeMin;
    std::optional<Real> rangeMax;
    PlotStyle style = PlotStyle::Window;
    std::vector<DataSet> dataSets;             // --data-set a,b of a paper figure, in order
    double figureWidth = DefaultFigureWidth;   // points
    double figureHeight = DefaultFigureHeight; // points
    int dpi = DefaultFigureDpi;
    double fontSize = DefaultFigureFontSize; // points
    bool wavelengthAxis = false;
    bool markers = false;

    // plan: the edge is the planner's preferred one when none is given
    std::optional<int> edge;
    PlanRequest plan;

    // scan, and plan from a scan
    std::optional<std::string> scanFile;
    std::optional<std::string> scanElement; // --element, spelled (Se)
    SignalColumns signalColumns;
};

/// What is wrong with a command line: one line of text and the exit status.
struct ArgumentError {
    std::string message;
    int exitCode = ExitBadUsage;
};

/// Reads the arguments after the program name. Never throws on any input; every fault comes
/// back as an ArgumentError naming the argument.
std::variant<Request, ArgumentError> parseArguments(std::span<const std::string_view> arguments);

/// The atomic number of an element given by symbol in any case ("se", "SE") or by atomic
/// number ("34"); none when the text names no element from 1 to 92.
std::optional<int> elementNamed(std::string_view text);

/// The argument as it can stand inside a one-line message: at most 60 bytes and "...", control
/// bytes as '?'.
std::string quotedArgument(std::string_view argument);

/// A message as one line of standard error: control bytes (a line feed in a folder's name)
/// become '?', and a line feed ends it.
std::string messageLine(std::string_view message);

/// Writes the warnings of a scan's reader to standard error, one messageLine each, after
/// "warning: ".
void showWarnings(std::span<const std::string> warnings);

/// The text --help prints.
std::string helpText();

/// The text COMMAND --help prints: that command's usage, the common options and its examples.
std::string commandHelpText(Command command);

} // namespace vortela::cli
