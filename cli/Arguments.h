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
enum class PictureFormat { Png, Svg, Pdf };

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
    std::optional<std::string> dataFolder; // --data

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
