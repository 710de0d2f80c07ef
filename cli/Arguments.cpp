/*
 * Turns the command line into a checked Request, or into an ArgumentError with a message and an
 * exit status, and writes the help texts. parseArguments answers help and version first and then
 * runs three passes. gather sorts the words by kind without reading values, checkUsage tests how
 * they combine and settles the command's choices, and readInput converts elements, numbers and
 * ranges. The order matters, since readInput relies on request fields that checkUsage has set. A
 * pass returns nothing on success and otherwise the first error it meets. Gathered holds views
 * into the caller's arguments, which must therefore outlive the parse.
 */
#include "cli/Arguments.h"

#include "cli/DataSetNames.h"
#include "data/Elements.h"
#include "data/MessageText.h"
#include "plan/PlanInput.h"
#include "query/NumberReading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace vortela::cli {

namespace {

// Two bytes in UTF-8: the size readers skip TimesSign.size() bytes after finding it, but one byte
// after a plain x.
constexpr std::string_view TimesSign = "\xC3\x97"; // "×"
constexpr std::string_view HelpHint = "; see vortela-cli --help";

// For a command line that is put together wrongly, such as an unknown option or two that exclude
// each other. badInput is for a well-formed line whose value cannot be used. The help text
// promises scripts status 2 for the first and 1 for the second, so the choice between them is part
// of the program's interface.
ArgumentError usage(std::string message) {
    return {std::move(message), ExitBadUsage};
}
ArgumentError badInput(std::string message) {
    return {std::move(message), ExitBadInput};
}

std::string quoted(std::string_view argument) {
    return "\"" + quotedArgument(argument) + "\"";
}

// substr cuts the count to the text's length, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The one place where the commands are spelled: commandNamed, the error messages and the choice of
// help examples go through it. Help leaves the switch and gets the name after it.
std::string_view commandName(Command command) {
    switch (command) {
    case Command::Values:
        return "values";
    case Command::Table:
        return "table";
    case Command::Edges:
        return "edges";
    case Command::Plot:
        return "plot";
    case Command::Plan:
        return "plan";
    case Command::Scan:
        return "scan";
    case Command::Help:
        break;
    }
    return "help";
}

// Compares the word with commandName of the commands listed here, so a new command must join the
// list to be recognised. The match is exact and minds case. Help is not in the list, so the bare
// word "help" is no command; help is asked for with --help or -h.
std::optional<Command> commandNamed(std::string_view name) {
    for (Command command : {Command::Values, Command::Table, Command::Edges, Command::Plot,
                            Command::Plan, Command::Scan}) {
        if (commandName(command) == name) {
            return command;
        }
    }
    return std::nullopt;
}

// The options that shape a paper figure.
bool isFigureOption(std::string_view option) {
    // "size" is missing here because both styles take it: readSize reads it in pixels for the
    // window's picture, readFigureSize in cm, mm or in for a paper figure.
    return option == "style" || option == "dpi" || option == "font-size" ||
           option == "wavelength-axis" || option == "markers";
}

// The options each command takes besides the common ones.
bool optionBelongsTo(std::string_view option, Command command) {
    if (option == "energy" || option == "wavelength" || option == "interpolate") {
        return command == Command::Values;
    }
    if (option == "out" || option == "energy-range" || option == "size") {
        return command == Command::Plot;
    }
    if (isFigureOption(option)) {
        return command == Command::Plot;
    }
    if (option == "sites" || option == "residues" || option == "atoms" || option == "low-remote" ||
        option == "high-remote") {
        return command == Command::Plan;
    }
    // The scan command is absent because it takes its file as a plain word, which checkUsage
    // stores in the same request.scanFile.
    if (option == "scan") {
        return command == Command::Plan || command == Command::Plot;
    }
    if (option == "edge" || option == "i0" || option == "itrans" || option == "ifluor" ||
        option == "mu" || option == "pre-edge" || option == "post-edge") {
        // Belonging to plan or plot is not the whole rule: checkUsage also asks for --scan beside
        // the column and range options there, and beside --edge for plot.
        return command == Command::Plan || command == Command::Scan || command == Command::Plot;
    }
    if (option == "element") {
        return command == Command::Scan;
    }
    // Reached by data-set, format and data, the options common to the commands. An option added to
    // isKnownOption but to none of the tests above would also end here and be accepted by every
    // command.
    return true;
}

// Asked before optionBelongsTo, so that a misspelt option and one of another command get different
// messages. An option added here that takes one value also needs its own case in gather's choice
// of slot, or its value would be stored as --size, the last case there.
bool isKnownOption(std::string_view option) {
    for (std::string_view known :
         {"energy",   "wavelength", "interpolate", "out",      "energy-range", "size",
          "data-set", "format",     "data",        "edge",     "sites",        "residues",
          "atoms",    "low-remote", "high-remote", "scan",     "element",      "i0",
          "itrans",   "ifluor",     "mu",          "pre-edge", "post-edge"}) {
        if (option == known) {
            return true;
        }
    }
    return isFigureOption(option);
}

// Changes A to Z byte by byte and leaves other bytes alone, so UTF-8 signs such as × and Å
// survive. The length stays the same, which lets splitUnit measure a suffix on the lowered copy
// and cut it from the original.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The unit a typed energy or wavelength ends in.
enum class Unit { Bare, ElectronVolt, KiloElectronVolt, Angstrom };

// A typed value split into its number and its unit.
struct UnitNumber {
    // A view into the typed text, so it is valid only as long as that text is.
    std::string_view number;
    Unit unit = Unit::Bare;
};

// Splits a trailing unit off a typed value: eV or keV in any case, or Å written as A, Å or the
// Ångström sign. Blanks may stand between the number and its unit.
UnitNumber splitUnit(std::string_view text) {
    // "kev" has to stand before "ev": a keV value ends in both, and with "ev" first "12.658keV"
    // would be split into the number "12.658k" and the unit eV.
    constexpr std::pair<std::string_view, Unit> Suffixes[] = {
        {"kev", Unit::KiloElectronVolt},  {"ev", Unit::ElectronVolt}, {"a", Unit::Angstrom},
        {"\xC3\x85", Unit::Angstrom},     // Å
        {"\xE2\x84\xAB", Unit::Angstrom}, // the Ångström sign
    };
    const std::string lower = asciiLower(text);
    for (const auto& [suffix, unit] : Suffixes) {
        // The comparison is strict, so a text that is nothing but a unit, such as "eV", is not
        // split and comes back whole as a bare value.
        if (lower.size() > suffix.size() &&
            std::string_view(lower).substr(lower.size() - suffix.size()) == suffix) {
            // Cut from the caller's text and not from the lowered copy, which ends with this
            // function and would leave the returned view dangling.
            std::string_view number = text.substr(0, text.size() - suffix.size());
            while (!number.empty() && number.back() == ' ') {
                number.remove_suffix(1);
            }
            return {number, unit};
        }
    }
    return {text, Unit::Bare};
}

// The number of a typed value in eV, or in Å for a wavelength: keV are read as the decimal
// number a thousand times larger, so "12.658keV" is exactly what "12658" is.
std::optional<Real> readInUnit(const UnitNumber& typed,
                               std::optional<Real> (*reader)(std::string_view)) {
    // The reader is a parameter because probes and range ends go through readTypedNumber and the
    // planner's offsets through readDecimalNumber. Values in eV, in Å or without a unit reach it
    // unchanged.
    if (typed.unit != Unit::KiloElectronVolt) {
        return reader(typed.number);
    }
    // Without an exponent of its own the number gets "e3" appended: "12.658" becomes "12.658e3"
    // and is converted once, with no rounding from a multiplication. A number such as "1.2e1"
    // cannot take a second exponent, so it is multiplied by 1000 below.
    if (typed.number.find_first_of("eE") == std::string_view::npos) {
        return reader(std::string(typed.number) + "e3");
    }
    const auto value = reader(typed.number);
    // A product too large for Real counts as unreadable, like text that is no number.
    if (!value || !std::isfinite(*value * 1000)) {
        return std::nullopt;
    }
    return *value * 1000;
}

// The energy (or wavelength) of one --energy or --wavelength value, in the unit it names, else
// in the option's own. A wavelength given to --energy, or an energy to --wavelength, is the
// same probe as one given to its own option. A comma is no separator: "1,5" written for 1.5 is
// refused rather than read as two values.
std::optional<ArgumentError> readProbe(std::string_view option, std::string_view text,
                                       bool byWavelength, std::vector<Probe>& probes) {
    const UnitNumber typed = splitUnit(text);
    const auto value = readInUnit(typed, readTypedNumber);
    if (!value) {
        return badInput("--" + std::string(option) + ": cannot read " + quoted(text) +
                        " as a number");
    }
    // A unit outranks the option it was typed after: "0.9795A" given to --energy sets byWavelength
    // to true, and its energy becomes about 12658 eV. A bare number keeps the meaning its option
    // passed in.
    if (typed.unit != Unit::Bare) {
        byWavelength = typed.unit == Unit::Angstrom;
    }
    // A positive number too small or too large for its counterpart still has one: an energy
    // or a wavelength beyond every table, which the table's range check then names.
    if (!(*value > 0) || !std::isfinite(*value)) {
        // The unit is named when the number came without one.
        const bool bare = typed.unit == Unit::Bare;
        // The test is written as "not greater than zero" so that it also catches NaN, for which
        // any ordered comparison is false. A bare number gets the unit assumed for it into the
        // message: --energy -5 is reported as not a positive energy in eV.
        return badInput(
            "--" + std::string(option) + ": " + quoted(text) +
            (byWavelength ? " is not a positive wavelength" : " is not a positive energy") +
            (!bare          ? ""
             : byWavelength ? " in \xC3\x85"
                            : " in eV"));
    }
    // Energy and wavelength are each the product hc divided by the other, so one division serves
    // both directions. The value is known to be positive here, so it cannot divide by zero.
    const Real other = CodataWavelengthEnergyProduct / *value;
    Probe probe;
    probe.energy = byWavelength ? other : *value;
    probe.wavelength = byWavelength ? *value : other;
    // Keeps the number as typed, without its unit: "12.658keV" leaves 12.658 here and 12658 in
    // energy. inKiloElectronVolts below records the unit that was dropped.
    probe.asked = quotedArgument(typed.number);
    probe.byWavelength = byWavelength;
    probe.inKiloElectronVolts = typed.unit == Unit::KiloElectronVolt;
    probes.push_back(std::move(probe));
    return std::nullopt;
}

// from_chars skips no blanks and takes no plus sign, and the check on its end pointer refuses
// trailing text, as in "100px". A side above MaxPictureSide still passes, so that readSize can
// call it too large instead of unreadable; a number beyond long long is refused here.
std::optional<long long> readSide(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

std::optional<ArgumentError> readSize(std::string_view text, Request& request) {
    // The × sign is looked for first and a plain x or X only when there is none, so "1008×423" and
    // "1008x423" give the same 1008 and 423.
    std::size_t split = text.find(TimesSign);
    std::size_t separatorLength = TimesSign.size();
    if (split == std::string_view::npos) {
        split = text.find_first_of("xX");
        separatorLength = 1;
    }
    const auto width =
        split == std::string_view::npos ? std::nullopt : readSide(text.substr(0, split));
    // The test for npos must come first: adding the separator's length to npos would wrap round to
    // a small position, and the height would be read from the wrong place.
    const auto height = split == std::string_view::npos
                            ? std::nullopt
                            : readSide(text.substr(split + separatorLength));
    if (!width || !height) {
        // The example's literal is broken before 423 because a hex escape takes in all the hex
        // digits that follow it; written in one piece, the digits would become part of \x97.
        return badInput("--size: cannot read " + quoted(text) +
                        " as WIDTH\xC3\x97HEIGHT in pixels from 1 to " +
                        std::to_string(MaxPictureSide) +
                        ", e.g. 1008\xC3\x97"
                        "423");
    }
    if (*width > MaxPictureSide || *height > MaxPictureSide) {
        return badInput("--size: " + quoted(text) + " is larger than " +
                        std::to_string(MaxPictureSide) + " pixels a side");
    }
    request.width = static_cast<int>(*width);
    request.height = static_cast<int>(*height);
    return std::nullopt;
}

// One end of --energy-range in eV, a wavelength converted; `wavelength` tells which was given.
std::variant<Real, ArgumentError> readRangeEnd(std::string_view text, bool& wavelength) {
    const UnitNumber typed = splitUnit(text);
    const auto value = readInUnit(typed, readTypedNumber);
    // Set before the number is checked, so the caller's flag is written on failure too. It stays
    // false for a bare number, which is taken as eV.
    wavelength = typed.unit == Unit::Angstrom;
    if (!value) {
        return badInput("--energy-range: cannot read " + quoted(text) + " as a number");
    }
    // An energy goes back unchecked for sign, because readRange tests the lower end once both are
    // known. A wavelength has to be checked below, before it is used as a divisor.
    if (!wavelength) {
        return *value;
    }
    if (!(*value > 0)) {
        return badInput("--energy-range: " + quoted(text) + " is not a positive wavelength");
    }
    return CodataWavelengthEnergyProduct / *value;
}

std::optional<ArgumentError> readRange(std::string_view text, Request& request) {
    // Splits at the first colon; a second one stays in the high end and is left for the number
    // reader to judge.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return badInput("--energy-range: cannot read " + quoted(text) +
                        " as LOW:HIGH in eV, e.g. 6000:9000");
    }
    bool lowIsWavelength = false;
    bool highIsWavelength = false;
    const auto low = readRangeEnd(text.substr(0, colon), lowIsWavelength);
    if (const auto* error = std::get_if<ArgumentError>(&low)) {
        return *error;
    }
    const auto high = readRangeEnd(text.substr(colon + 1), highIsWavelength);
    if (const auto* error = std::get_if<ArgumentError>(&high)) {
        return *error;
    }
    // Wavelengths run the other way: 1.2A:1.8A is the range from the energy of 1.8 Å up.
    const bool reversed = lowIsWavelength && highIsWavelength;
    // For 1.2A:1.8A the ends convert to about 10332 and 6888 eV, so they are swapped to run from
    // 6888 up to 10332. When only one end is a wavelength nothing is swapped, and the typed order
    // must already rise in energy.
    const Real from = std::get<Real>(reversed ? high : low);
    const Real to = std::get<Real>(reversed ? low : high);
    // The negated tests refuse NaN as well as a negative start, equal ends and a falling range.
    if (!(from >= 0) || !(from < to)) {
        return badInput("--energy-range: " + quoted(text) +
                        " must go from a low energy to a higher one, e.g. 6000:9000");
    }
    request.rangeMin = from;
    request.rangeMax = to;
    return std::nullopt;
}

// A range of the scan's fit, FROM:TO in eV from the edge: below the edge for --pre-edge,
// above it for --post-edge.
std::optional<ArgumentError> readEdgeRange(std::string_view option, std::string_view text,
                                           std::optional<EdgeRange>& range) {
    // The option's name decides the side of the edge, and with it the example and the wording of
    // both messages.
    const bool below = option == "pre-edge";
    const std::string example = below ? "-150:-30" : "30:300";
    const std::size_t colon = text.find(':');
    // "-150:-30" gives -150 and -30, the minus signs staying with their numbers. Without a colon
    // both ends stay empty and end in the same message as an unreadable number.
    const auto from =
        colon == std::string_view::npos ? std::nullopt : readTypedNumber(text.substr(0, colon));
    const auto to =
        colon == std::string_view::npos ? std::nullopt : readTypedNumber(text.substr(colon + 1));
    if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to)) {
        return badInput("--" + std::string(option) + ": cannot read " + quoted(text) +
                        " as FROM:TO in eV from the edge, e.g. " + example);
    }
    if (!isFitRangeOnItsSide(EdgeRange{*from, *to}, below)) {
        return badInput("--" + std::string(option) + ": " + quoted(text) + " must go up, " +
                        (below ? "below" : "above") + " the edge, e.g. " + example);
    }
    // Written only when both tests have passed; a range that was not given stays unset in the
    // request.
    range = EdgeRange{*from, *to};
    return std::nullopt;
}

std::optional<PictureFormat> pictureFormatOf(std::string_view file) {
    // The last dot counts, so "fig.v2.PNG" is a PNG. A name without a dot, or with another ending,
    // gives no format, which checkUsage reports.
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string extension = asciiLower(file.substr(dot + 1));
    if (extension == "png") {
        return PictureFormat::Png;
    }
    if (extension == "svg") {
        return PictureFormat::Svg;
    }
    if (extension == "pdf") {
        return PictureFormat::Pdf;
    }
    return std::nullopt;
}

// The command line as given, sorted by kind, before any value is read.
struct Gathered {
    // The words that belong to no option. They are elements for the other commands but the file
    // for scan, so what they mean is settled only in checkUsage and readInput.
    std::vector<std::string_view> elements;
    std::vector<std::string_view> energies;
    std::vector<std::string_view> wavelengths;
    // An unset optional means the option was not given, while an empty view means it was given
    // with nothing in it, as in "--data=". checkUsage needs the difference to refuse the second.
    std::optional<std::string_view> dataSet, format, data, out, range, size;
    std::optional<std::string_view> edge, sites, residues, atoms, lowRemote, highRemote;
    std::optional<std::string_view> scan, element, i0, itrans, ifluor, mu;
    std::optional<std::string_view> preEdge, postEdge;
    bool interpolate = false;
    std::optional<std::string_view> style, dpi, fontSize; // a paper figure's
    bool wavelengthAxis = false;
    bool markers = false;
};

std::optional<ArgumentError> gather(std::span<const std::string_view> arguments, Command command,
                                    Gathered& gathered) {
    // Starts at 1 because word 0 is the command, which parseArguments has already recognised.
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        const std::string_view argument = arguments[k];
        // A lone "-" counts as a plain word. Other words with a single dash are refused below,
        // unless an option before them has taken them as its value.
        if (!startsWith(argument, "-") || argument == "-") {
            gathered.elements.push_back(argument);
            continue;
        }
        if (!startsWith(argument, "--")) {
            return usage("unknown option " + quoted(argument) + std::string(HelpHint));
        }
        std::string_view option = argument.substr(2);
        std::optional<std::string_view> inlineValue;
        // Splits at the first equals sign only, so "--out=a=b.png" gives the option "out" and the
        // value "a=b.png".
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const std::string name = "--" + std::string(option);
        if (!isKnownOption(option)) {
            return usage("unknown option " + quoted(name) + std::string(HelpHint));
        }
        if (!optionBelongsTo(option, command)) {
            return usage(name + " is not an option of " + std::string(commandName(command)) +
                         std::string(HelpHint));
        }
        // The options without a value are handled before the code that would take the next word,
        // so an element after --interpolate stays an element. Repeating such an option changes
        // nothing.
        if (option == "interpolate") {
            if (inlineValue) {
                return usage("--interpolate takes no value");
            }
            gathered.interpolate = true;
            continue;
        }
        if (option == "wavelength-axis" || option == "markers") {
            if (inlineValue) {
                return usage(name + " takes no value");
            }
            (option == "markers" ? gathered.markers : gathered.wavelengthAxis) = true;
            continue;
        }
        if (option == "energy" || option == "wavelength") {
            auto& list = option == "energy" ? gathered.energies : gathered.wavelengths;
            // The inline form adds exactly one value and stops: after "--energy=7112" a following
            // "Fe" is read as an element.
            if (inlineValue) {
                list.push_back(*inlineValue);
                continue;
            }
            // The option may be repeated and the list may already hold values, so the test for a
            // missing value compares sizes before and after instead of asking whether the list is
            // empty.
            const std::size_t before = list.size();
            // Takes words up to the next one that begins with two dashes. A single dash does not
            // stop it, so "-5" is collected and readProbe can say what is wrong with it. An
            // element typed after the values is collected too: in "--energy 7112 Fe", Fe is taken
            // for an energy.
            while (k + 1 < arguments.size() && !startsWith(arguments[k + 1], "--")) {
                list.push_back(arguments[++k]);
            }
            if (list.size() == before) {
                return usage(name + " needs a value, e.g. " + name +
                             (option == "energy" ? " 7112" : " 1.5418"));
            }
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (k + 1 < arguments.size()) {
            // Takes the next word whatever it looks like, because values may begin with a dash, as
            // in "--low-remote -200" or "--pre-edge -150:-30". The increment keeps the loop from
            // seeing the word again.
            value = arguments[++k];
        } else {
            return usage(name + " needs a value" + std::string(HelpHint));
        }
        // Picks the member to fill as a reference, which works because the members share one type.
        // The last case, size, has no test of its own: it receives any option that takes a value
        // and is not named above.
        auto& slot = option == "data-set"       ? gathered.dataSet
                     : option == "format"       ? gathered.format
                     : option == "data"         ? gathered.data
                     : option == "out"          ? gathered.out
                     : option == "energy-range" ? gathered.range
                     : option == "edge"         ? gathered.edge
                     : option == "sites"        ? gathered.sites
                     : option == "residues"     ? gathered.residues
                     : option == "atoms"        ? gathered.atoms
                     : option == "low-remote"   ? gathered.lowRemote
                     : option == "high-remote"  ? gathered.highRemote
                     : option == "scan"         ? gathered.scan
                     : option == "element"      ? gathered.element
                     : option == "i0"           ? gathered.i0
                     : option == "itrans"       ? gathered.itrans
                     : option == "ifluor"       ? gathered.ifluor
                     : option == "mu"           ? gathered.mu
                     : option == "pre-edge"     ? gathered.preEdge
                     : option == "post-edge"    ? gathered.postEdge
                     : option == "style"        ? gathered.style
                     : option == "dpi"          ? gathered.dpi
                     : option == "font-size"    ? gathered.fontSize
                                                : gathered.size;
        // A second value would silently replace the first: the user meant one of them.
        if (slot) {
            return usage(name + " is given twice (" + quoted(*slot) + " and " + quoted(value) +
                         "): give it once");
        }
        slot = value;
    }
    return std::nullopt;
}

// The scan's columns: a name or a 1-based number each; --ifluor lists columns to sum.
std::optional<ArgumentError> readSignalColumns(const Gathered& gathered, SignalColumns& columns) {
    // Called only when at least one of the four column options was given; otherwise
    // request.signalColumns stays as it was made.
    if (gathered.itrans && gathered.ifluor) {
        return usage("--itrans and --ifluor are two signals: give one of them");
    }
    if (gathered.mu && (gathered.i0 || gathered.itrans || gathered.ifluor)) {
        return usage("--mu is the signal itself: it takes no --i0, --itrans or --ifluor");
    }
    // An option that was not given is stored below as an empty name, so a given but empty one, as
    // in "--i0=", has to be refused here or it would pass for absent. --ifluor is checked column
    // by column in its own loop.
    const std::pair<const char*, std::optional<std::string_view>> options[] = {
        {"i0", gathered.i0}, {"itrans", gathered.itrans}, {"mu", gathered.mu}};
    for (const auto& [name, value] : options) {
        if (value && value->empty()) {
            return usage("--" + std::string(name) + " needs a column's name or number");
        }
    }
    columns.i0 = std::string(gathered.i0.value_or(""));
    columns.itrans = std::string(gathered.itrans.value_or(""));
    columns.mu = std::string(gathered.mu.value_or(""));
    if (gathered.ifluor) {
        std::string_view list = *gathered.ifluor;
        // "4,5" gives the columns 4 and 5. Without a further comma, find returns npos, substr
        // takes the whole rest, and the loop ends after storing it. "4,,5", a trailing comma and
        // an empty list each produce an empty column and are refused.
        for (;;) {
            const std::size_t comma = list.find(',');
            const std::string_view column = list.substr(0, comma);
            if (column.empty()) {
                return usage("--ifluor: " + quoted(*gathered.ifluor) +
                             " should list columns separated by commas, e.g. 4,5");
            }
            columns.ifluor.emplace_back(column);
            if (comma == std::string_view::npos) {
                break;
            }
            list = list.substr(comma + 1);
        }
    }
    return std::nullopt;
}

// A plot's data sets: one, or several separated by commas for a paper figure to overlay.
std::optional<ArgumentError> readPlotDataSets(std::string_view list, Request& request) {
    std::string_view rest = list;
    // Names are checked from left to right and the first bad one is reported alone. An empty name,
    // as left by a trailing comma, goes through the same lookup as the others.
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        const auto dataSet = dataSetNamed(name);
        if (!dataSet) {
            return usage("--data-set: " + quoted(name) + " is not a data set: use " +
                         dataSetChoices());
        }
        // Repeats are found by the data set and not by the spelling, so two spellings that
        // dataSetNamed maps to one set would count as the same.
        if (std::find(request.dataSets.begin(), request.dataSets.end(), *dataSet) !=
            request.dataSets.end()) {
            return usage("--data-set: " + quoted(list) + " names " + quoted(name) + " twice");
        }
        request.dataSets.push_back(*dataSet);
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
    // The first set named is also stored as the single one, for code that wants just one. The list
    // cannot be empty here, since the loop either stores a set or returns an error.
    request.dataSet = request.dataSets.front();
    request.dataSetGiven = true;
    return std::nullopt;
}

// Needs request.command to be set. Where several things are wrong, the order of these checks
// decides which one the user is told about. Besides testing, it stores what needs no number read:
// files, columns, data sets, formats and the data folder.
std::optional<ArgumentError> checkUsage(const Gathered& gathered, Request& request) {
    const std::string command(commandName(request.command));
    // The plain words of this command are its file, so exactly one is allowed. An empty word,
    // which a shell passes for "", is refused separately because it does count as one.
    if (request.command == Command::Scan) {
        if (gathered.elements.size() != 1) {
            return usage(gathered.elements.empty()
                             ? "scan needs the scan's file, e.g. vortela-cli scan se.xdi"
                             : "scan reads one file, not " +
                                   std::to_string(gathered.elements.size()));
        }
        if (gathered.elements.front().empty()) {
            return usage("scan needs the scan's file, e.g. vortela-cli scan se.xdi");
        }
        request.scanFile = std::string(gathered.elements.front());
    }
    if (gathered.scan) {
        if (gathered.scan->empty()) {
            return usage("--scan needs the scan's file, e.g. --scan se.xdi");
        }
        request.scanFile = std::string(*gathered.scan);
    }
    // The scan command has its file by now and may use the column options freely; plan and plot
    // may use them only with --scan.
    const bool signalOption = gathered.i0 || gathered.itrans || gathered.ifluor || gathered.mu;
    if (request.command != Command::Scan && signalOption && !gathered.scan) {
        return usage("--i0, --itrans, --ifluor and --mu choose a scan's columns: " + command +
                     " takes them with --scan FILE");
    }
    if (request.command != Command::Scan && (gathered.preEdge || gathered.postEdge) &&
        !gathered.scan) {
        return usage("--pre-edge and --post-edge set the ranges that scale a scan: " + command +
                     " takes them with --scan FILE");
    }
    // The plan's edge is the planner's own; a picture has no edge but its scan's.
    if (request.command == Command::Plot && gathered.edge && !gathered.scan) {
        return usage("--edge chooses a scan's edge: plot takes it with --scan FILE");
    }
    if (signalOption) {
        if (auto error = readSignalColumns(gathered, request.signalColumns)) {
            return error;
        }
    }
    // Scan has passed with its one file by now, so this concerns the commands that take elements.
    // The example in the message is completed with the option that values or plot could not do
    // without.
    if (gathered.elements.empty()) {
        return usage(command + " needs at least one element, e.g. vortela-cli " + command + " Fe" +
                     (request.command == Command::Values ? " --energy 7112" : "") +
                     (request.command == Command::Plot ? " --out fe.png" : ""));
    }
    // Only plot accepts a list here. Whether several sets suit the chosen style is not known yet
    // and is tested in readFigureOptions.
    if (gathered.dataSet && request.command == Command::Plot) {
        if (auto error = readPlotDataSets(*gathered.dataSet, request)) {
            return error;
        }
    } else if (gathered.dataSet) {
        const auto dataSet = dataSetNamed(*gathered.dataSet);
        if (!dataSet) {
            return usage("--data-set: " + quoted(*gathered.dataSet) + " is not a data set: use " +
                         dataSetChoices());
        }
        request.dataSet = *dataSet;
        request.dataSetGiven = true;
    }
    if (gathered.format) {
        const std::string format = asciiLower(*gathered.format);
        if (format == "text") {
            request.format = OutputFormat::Text;
        } else if (format == "csv") {
            request.format = OutputFormat::Csv;
        } else if (format == "json") {
            request.format = OutputFormat::Json;
        } else if (format == "efs" || format == "shelx" || format == "phenix") {
            // These three formats are tied to one command each: efs to scan, shelx and phenix to
            // plan. They set phasingFormat and leave request.format untouched, while text, csv and
            // json do the opposite.
            const bool efs = format == "efs";
            if (request.command != (efs ? Command::Scan : Command::Plan)) {
                return usage("--format " + format + " is written by " + (efs ? "scan" : "plan") +
                             ", not by " + command);
            }
            request.phasingFormat = efs                 ? PhasingFormat::Efs
                                    : format == "shelx" ? PhasingFormat::Shelx
                                                        : PhasingFormat::Phenix;
        } else {
            return usage("--format: " + quoted(*gathered.format) +
                         " is not a format: use text, csv or json (efs for scan, shelx or "
                         "phenix for plan)");
        }
    }
    if (gathered.data) {
        if (gathered.data->empty()) {
            return usage("--data needs the name of the folder holding the data files");
        }
        request.dataFolder = std::string(*gathered.data);
    }
    if (request.command == Command::Values) {
        // The two lists are both empty or both filled exactly when these tests agree, so one
        // condition finds both mistakes; the message then asks which of the two it was.
        if (gathered.energies.empty() == gathered.wavelengths.empty()) {
            return usage(gathered.energies.empty()
                             ? "values needs --energy E\xE2\x80\xA6 (eV) or --wavelength "
                               "L\xE2\x80\xA6 (\xC3\x85), e.g. --energy 7112"
                             : "values takes --energy or --wavelength, not both");
        }
        request.interpolate = gathered.interpolate;
    }
    if (request.command == Command::Plot) {
        if (gathered.elements.size() > 2) {
            return usage("plot draws one or two elements, not " +
                         std::to_string(gathered.elements.size()));
        }
        // The scan takes the second slot, beside its element's table.
        if (gathered.scan && gathered.elements.size() > 1) {
            return usage("plot --scan draws one element beside its scan, not " +
                         std::to_string(gathered.elements.size()));
        }
        if (!gathered.out) {
            return usage("plot needs --out FILE.png, FILE.svg or FILE.pdf");
        }
        // The ending is checked here, before any picture is drawn, and the format is stored
        // because readFigureOptions needs it for the PNG's size limit.
        const auto format = pictureFormatOf(*gathered.out);
        if (!format) {
            return usage("--out: " + quoted(*gathered.out) + " should end in .png, .svg or .pdf");
        }
        request.outFile = std::string(*gathered.out);
        request.pictureFormat = *format;
    }
    if (request.command == Command::Plan) {
        // An empty list was refused above, so a plan that gets past this has exactly one element.
        if (gathered.elements.size() > 1) {
            return usage("plan takes one element, not " + std::to_string(gathered.elements.size()));
        }
        // Both options write the same plan.moleculeSize, so with the two together readPlan would
        // let the second replace the first.
        if (gathered.residues && gathered.atoms) {
            return usage("plan takes --residues or --atoms, not both");
        }
    }
    return std::nullopt;
}

// The plan's edge: K, L1, L2 or L3, in any case.
std::optional<ArgumentError> readEdge(std::string_view text, Request& request) {
    const auto edge = edgeOfName(text);
    // An index above 3 belongs to an edge whose name edgeOfName knows but which this option does
    // not offer.
    if (!edge || *edge > 3) {
        return badInput("--edge: " + quoted(text) + " is not an edge: use K, L1, L2 or L3");
    }
    request.edge = *edge;
    return std::nullopt;
}

std::optional<ArgumentError> readCount(std::string_view option, std::string_view text,
                                       long long& count) {
    // Leaves count untouched on failure, and puts no limit on the number's sign or size.
    const auto value = readWholeNumber(text);
    if (!value) {
        return badInput("--" + std::string(option) + ": cannot read " + quoted(text) +
                        " as a whole number");
    }
    count = *value;
    return std::nullopt;
}

// An offset from the edge: eV, or keV with its unit; a wavelength is no offset.
std::optional<ArgumentError> readOffset(std::string_view option, std::string_view text,
                                        Real& offset) {
    // "-0.2keV" is split into "-0.2" and keV, read as "-0.2e3" and stored as -200. A wavelength is
    // refused before the number is read, since a difference in energy has no wavelength of its
    // own.
    const UnitNumber typed = splitUnit(text);
    if (typed.unit == Unit::Angstrom) {
        return badInput("--" + std::string(option) + ": " + quoted(text) +
                        " is a wavelength; give the offset from the edge in eV or keV");
    }
    const auto value = readInUnit(typed, readDecimalNumber);
    if (!value) {
        return badInput("--" + std::string(option) + ": cannot read " + quoted(text) +
                        " as a number of eV");
    }
    offset = *value;
    return std::nullopt;
}

// The planner's options; whether the counts are positive and the offsets in range is the
// planner's own check, made with the data.
std::optional<ArgumentError> readPlan(const Gathered& gathered, Request& request) {
    // readInput calls this for every command, but gather has refused the planner's own options
    // elsewhere, so outside plan only --edge can have an effect here.
    PlanRequest& plan = request.plan;
    if (gathered.edge) {
        // The edge goes into the request itself and not into its plan, because scan and plot take
        // --edge as well.
        if (auto error = readEdge(*gathered.edge, request)) {
            return error;
        }
    }
    if (gathered.sites) {
        if (auto error = readCount("sites", *gathered.sites, plan.anomalousSites)) {
            return error;
        }
    }
    if (gathered.residues) {
        // The unit and the number describe one size and are set together; without either option,
        // both keep the values the request was made with.
        plan.sizeUnit = MoleculeSizeUnit::Residues;
        if (auto error = readCount("residues", *gathered.residues, plan.moleculeSize)) {
            return error;
        }
    }
    if (gathered.atoms) {
        plan.sizeUnit = MoleculeSizeUnit::Atoms;
        if (auto error = readCount("atoms", *gathered.atoms, plan.moleculeSize)) {
            return error;
        }
    }
    if (gathered.lowRemote) {
        if (auto error = readOffset("low-remote", *gathered.lowRemote, plan.lowRemoteOffset)) {
            return error;
        }
    }
    if (gathered.highRemote) {
        if (auto error = readOffset("high-remote", *gathered.highRemote, plan.highRemoteOffset)) {
            return error;
        }
    }
    return std::nullopt;
}

// A paper figure's --size: WIDTH×HEIGHT followed by cm, mm or in.
std::optional<ArgumentError> readFigureSize(std::string_view text, Request& request) {
    // Lowering the text lets "8.5X6CM" be read with one set of spellings. sides below is a view
    // into this copy, so the copy must stay alive to the end of the function.
    const std::string lower = asciiLower(text);
    // Zero stands for "no unit found" and makes both sides unreadable below. A size in pixels such
    // as 1008x423 is thus refused for a paper figure instead of being taken for some length.
    double pointsPerUnit = 0;
    std::string_view sides(lower);
    // A point is 1/72 inch and an inch is 2.54 cm, so a centimetre is 72 / 2.54, or about 28.35
    // points.
    for (const auto& [unit, points] :
         {std::pair<std::string_view, double>{"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"in", 72.0}}) {
        if (sides.size() > unit.size() && sides.substr(sides.size() - unit.size()) == unit) {
            pointsPerUnit = points;
            sides.remove_suffix(unit.size());
            break;
        }
    }
    std::size_t split = sides.find(TimesSign);
    std::size_t separatorLength = TimesSign.size();
    if (split == std::string_view::npos) {
        split = sides.find('x');
        separatorLength = 1;
    }
    const auto width = split == std::string_view::npos || pointsPerUnit == 0
                           ? std::nullopt
                           : readTypedNumber(sides.substr(0, split));
    const auto height = split == std::string_view::npos || pointsPerUnit == 0
                            ? std::nullopt
                            : readTypedNumber(sides.substr(split + separatorLength));
    if (!width || !height) {
        return badInput("--size: cannot read " + quoted(text) +
                        " as a paper figure's WIDTH\xC3\x97HEIGHT in cm, mm or in, e.g. "
                        "8.5x6cm or 3.5x2.5in");
    }
    // "8.5x6cm" gives about 240.9 by 170.1 points, which are stored as 241 and 170.
    const double widthPoints = *width * pointsPerUnit;
    const double heightPoints = *height * pointsPerUnit;
    // The limits are applied to the unrounded sides, and in a form that refuses NaN. The message
    // states them in centimetres as plain text, so a change to MinFigureSide or MaxFigureSide has
    // to be repeated there.
    if (!(widthPoints >= MinFigureSide && widthPoints <= MaxFigureSide &&
          heightPoints >= MinFigureSide && heightPoints <= MaxFigureSide)) {
        return badInput("--size: " + quoted(text) + " should be from 2 cm to 100 cm a side");
    }
    // To the whole point: a PDF page holds no finer size, and every format draws the same.
    request.figureWidth = std::round(widthPoints);
    request.figureHeight = std::round(heightPoints);
    return std::nullopt;
}

// --style and the options of a paper figure, which the window's picture does not take.
std::optional<ArgumentError> readFigureOptions(const Gathered& gathered, Request& request) {
    // Called for plot alone, and only after readInput has stored the elements and checkUsage the
    // data sets, the scan's file and the picture's format, which are all consulted below.
    if (gathered.style) {
        const std::string style = asciiLower(*gathered.style);
        if (style != "window" && style != "paper") {
            return usage("--style: " + quoted(*gathered.style) +
                         " is not a style: use window or paper");
        }
        request.style = style == "paper" ? PlotStyle::Paper : PlotStyle::Window;
    }
    if (request.style == PlotStyle::Window) {
        // Finds the first option given that the window's picture would ignore, so the user is told
        // of it instead of getting a picture without its effect. When several were given, only the
        // first in this order is named.
        const char* figureOnly = gathered.dpi              ? "--dpi"
                                 : gathered.fontSize       ? "--font-size"
                                 : gathered.wavelengthAxis ? "--wavelength-axis"
                                 : gathered.markers        ? "--markers"
                                                           : nullptr;
        if (figureOnly != nullptr) {
            return usage(std::string(figureOnly) + " shapes a paper figure: add --style paper");
        }
        if (request.dataSets.size() > 1) {
            return usage("--data-set: several data sets are overlaid with --style paper");
        }
        // A --size for this style is left to readInput, which hands it to readSize once this has
        // returned.
        return std::nullopt;
    }
    if (request.dataSets.size() > 1 && (request.elements.size() > 1 || request.scanFile)) {
        return usage("--data-set: several data sets overlay one element, without --scan");
    }
    request.wavelengthAxis = gathered.wavelengthAxis;
    request.markers = gathered.markers;
    if (gathered.fontSize) {
        const auto size = readTypedNumber(*gathered.fontSize);
        // The negated range test also refuses NaN. The limits appear in the message as typed
        // numbers, so the constants and the wording have to change together; the same holds for
        // --dpi below.
        if (!size || !(*size >= MinFigureFontSize && *size <= MaxFigureFontSize)) {
            return badInput("--font-size: " + quoted(*gathered.fontSize) +
                            " is not a size from 4 to 36 points");
        }
        request.fontSize = *size;
    }
    if (gathered.dpi) {
        const auto dpi = readWholeNumber(*gathered.dpi);
        if (!dpi || *dpi < MinFigureDpi || *dpi > MaxFigureDpi) {
            return badInput("--dpi: " + quoted(*gathered.dpi) +
                            " is not a resolution from 30 to 2400 dots per inch");
        }
        // Narrowed to int only after the range test, so a huge number is refused and not cut down
        // to a plausible one.
        request.dpi = static_cast<int>(*dpi);
    }
    if (gathered.size) {
        if (auto error = readFigureSize(*gathered.size, request)) {
            return error;
        }
    }
    // Comes last because it needs the final size and resolution, whether given or default. Points
    // / 72 are inches, and inches times dpi are pixels: a side of 340 points at 300 dpi makes
    // about 1417. The vector formats have no pixels and skip the test.
    if (request.pictureFormat == PictureFormat::Png &&
        std::max(request.figureWidth, request.figureHeight) / 72 * request.dpi > MaxPictureSide) {
        return badInput("--size and --dpi: the PNG would be larger than " +
                        std::to_string(MaxPictureSide) + " pixels a side");
    }
    return std::nullopt;
}

// Reads the values in a fixed order and stops at the first bad one. The elements must come before
// the figure options, which count them, and the style must be settled before --size, since it
// decides how that is read.
std::optional<ArgumentError> readInput(const Gathered& gathered, Request& request) {
    if (gathered.element) {
        const auto z = elementNamed(*gathered.element);
        if (!z) {
            return badInput("--element: " + quoted(*gathered.element) + " is not an element");
        }
        // Stored as a symbol even when a number was typed, so 34 and "se" both lead to the symbol
        // for element 34.
        request.scanElement = spellSymbol(elementSymbol(*z));
    }
    // Scan's one plain word is a file, so it gets an empty list to loop over and request.elements
    // gains nothing. Other commands keep their elements in the order typed, repeats included.
    for (std::string_view text :
         request.command == Command::Scan ? std::vector<std::string_view>{} : gathered.elements) {
        const auto z = elementNamed(text);
        if (!z) {
            return badInput(quotedArgument(text) + " is not an element");
        }
        request.elements.push_back(*z);
    }
    // gather lets only values take energies and wavelengths, and checkUsage lets only one of the
    // two lists be filled, so the probes keep the order in which they were typed.
    for (std::string_view text : gathered.energies) {
        if (auto error = readProbe("energy", text, false, request.probes)) {
            return error;
        }
    }
    for (std::string_view text : gathered.wavelengths) {
        if (auto error = readProbe("wavelength", text, true, request.probes)) {
            return error;
        }
    }
    if (gathered.range) {
        if (auto error = readRange(*gathered.range, request)) {
            return error;
        }
    }
    if (request.command == Command::Plot) {
        if (auto error = readFigureOptions(gathered, request)) {
            return error;
        }
    }
    // Runs for the window's style only; a paper figure's size was already read in
    // readFigureOptions, and its unit would make it unreadable here.
    if (gathered.size && request.style == PlotStyle::Window) {
        if (auto error = readSize(*gathered.size, request)) {
            return error;
        }
    }
    if (gathered.preEdge) {
        if (auto error = readEdgeRange("pre-edge", *gathered.preEdge, request.fitRanges.below)) {
            return error;
        }
    }
    if (gathered.postEdge) {
        if (auto error = readEdgeRange("post-edge", *gathered.postEdge, request.fitRanges.above)) {
            return error;
        }
    }
    return readPlan(gathered, request);
}

} // namespace

// A leading digit chooses between an atomic number and a symbol. On the number's path the whole
// text must be used up, so "34" is accepted and "34Se" is not, nor are 0 and numbers above
// ElementCount. An empty text is left to the symbol lookup.
std::optional<int> elementNamed(std::string_view text) {
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        int z = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), z);
        if (error != std::errc() || end != text.data() + text.size() || z < 1 || z > ElementCount) {
            return std::nullopt;
        }
        return z;
    }
    const int z = elementOfSymbol(text);
    // A result of zero or less is treated as "no such symbol".
    return z > 0 ? std::optional<int>(z) : std::nullopt;
}

std::string quotedArgument(std::string_view argument) {
    return quotedInput(argument);
}

// Makes a message fit for one line of the terminal: control bytes, line breaks and escape
// characters among them, become question marks. The final newline is added after the loop, which
// would otherwise replace it too.
std::string messageLine(std::string_view message) {
    std::string line(message);
    for (char& c : line) {
        // Where char is signed, the bytes of UTF-8 signs such as Å are negative and would pass the
        // test for less than 32; as unsigned they are 128 or more and are kept.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            c = '?';
        }
    }
    return line + "\n";
}

void showWarnings(std::span<const std::string> warnings) {
    for (const std::string& warning : warnings) {
        const std::string line = messageLine("warning: " + warning);
        // Written by length and not used as a format, so a percent sign in a warning is printed as
        // it stands. Standard error keeps the warnings out of redirected results.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

std::variant<Request, ArgumentError> parseArguments(std::span<const std::string_view> arguments) {
    // Looks through all the words for an exact match, wherever they stand. Help and version
    // therefore win over any mistake elsewhere on the line, and even over being meant as another
    // option's value.
    const auto given = [&](std::initializer_list<std::string_view> names) {
        return std::any_of(arguments.begin(), arguments.end(), [&](std::string_view argument) {
            return std::find(names.begin(), names.end(), argument) != names.end();
        });
    };
    if (given({"--help", "-h"})) {
        Request request;
        if (!arguments.empty()) {
            // Only the first word is tried as the command: "plot --help" asks for plot's help,
            // while in "--help plot" the first word is no command and helpFor stays empty.
            request.helpFor = commandNamed(arguments.front());
        }
        return request;
    }
    if (given({"--version"})) {
        Request request;
        request.showVersion = true;
        return request;
    }
    // Has to come before front() is used below, which is undefined for an empty span.
    if (arguments.empty()) {
        return usage("no command given: use values, table, edges, plot, plan or scan" +
                     std::string(HelpHint));
    }
    const auto command = commandNamed(arguments.front());
    if (!command) {
        return usage(quoted(arguments.front()) +
                     " is not a command: use values, table, edges, plot, plan or scan" +
                     std::string(HelpHint));
    }
    // The passes fill this one request in turn. When one of them fails, the partly filled request
    // is dropped and only the error is returned.
    Request request;
    request.command = *command;
    Gathered gathered;
    if (auto error = gather(arguments, *command, gathered)) {
        return *error;
    }
    if (auto error = checkUsage(gathered, request)) {
        return *error;
    }
    if (auto error = readInput(gathered, request)) {
        return *error;
    }
    return request;
}

namespace {

// Each command's usage and what it does, as both the whole help and the command's own show it.
std::string_view commandUsage(Command command) {
    // The defaults and limits quoted in these texts are typed by hand, and nothing here ties them
    // to the values the program uses. When one of those changes, the text has to be changed with
    // it.
    switch (command) {
    case Command::Values:
        return "  values ELEMENT... (--energy E... | --wavelength L...) [--interpolate]\n"
               "      f' and f'' of each element at each energy (eV) or wavelength (\xC3\x85): "
               "the\n"
               "      nearest tabulated point, as the window's query chooses it, or with\n"
               "      --interpolate a linear interpolation in energy between the two neighbouring\n"
               "      points that never crosses an absorption edge. Several values may follow\n"
               "      --energy or --wavelength, up to the next option. When the nearest point\n"
               "      lies across an edge from the energy asked, a warning on standard error\n"
               "      says so.\n";
    case Command::Table:
        return "  table ELEMENT...\n"
               "      every tabulated point of each element, in order.\n";
    case Command::Edges:
        return "  edges ELEMENT...\n"
               "      the K, L1, L2, L3, M1 and M2 edge energies (eV; 0 where none is known).\n";
    case Command::Plot:
        return "  plot ELEMENT [ELEMENT] --out FILE.png|FILE.svg|FILE.pdf\n"
               "       [--energy-range LOW:HIGH] [--size W\xC3\x97H]\n"
               "      the window's diagram without a display; PNG at 1008\xC3\x97"
               "423 unless\n"
               "      --size says otherwise (W\xC3\x97H or WxH), SVG and PDF as vector drawings.\n"
               "      With --scan FILE (and scan's --edge, --i0, --itrans, --ifluor, --mu,\n"
               "      --pre-edge or --post-edge) one element's table beside its measured scan,\n"
               "      scaled to the data set shown.\n"
               "      --style paper draws a figure for a paper instead (default: window):\n"
               "      axes at round numbers, a legend, the edges marked, the curves through\n"
               "      the tabulated points; --data-set A,B overlays one element from several\n"
               "      sets; --size W\xC3\x97Hcm, mm or in (default 12x8cm), --dpi N for a PNG\n"
               "      (default 300), --font-size PT (default 9), --wavelength-axis (\xC3\x85 on\n"
               "      top), --markers (a dot on each tabulated point).\n";
    case Command::Plan:
        return "  plan ELEMENT [--edge K|L1|L2|L3] [--sites N] [--residues R | --atoms N]\n"
               "       [--low-remote -200] [--high-remote 500]\n"
               "      peak, inflection and remote wavelengths of a MAD or SAD experiment at an\n"
               "      edge (default K, else L3), with the expected Bijvoet and dispersive ratios\n"
               "      for N anomalous atoms (default 1) in R residues (default 100) or N\n"
               "      non-hydrogen atoms; the remotes lie at the edge plus each offset (eV).\n"
               "      With --scan FILE (and scan's --edge, --i0, --itrans, --ifluor, --mu,\n"
               "      --pre-edge or --post-edge) peak and inflection come from a measured scan,\n"
               "      remotes from it where it reaches them; the ratios then carry their\n"
               "      uncertainty.\n";
    case Command::Scan:
        return "  scan FILE [--element X] [--edge K|L1|L2|L3] [--i0 COL]\n"
               "       [--itrans COL | --ifluor COL[,COL...] | --mu COL]\n"
               "       [--pre-edge FROM:TO] [--post-edge FROM:TO]\n"
               "      f'' and f' of the sample from a measured absorption scan (XDI, or plain\n"
               "      columns with the energy in eV first): \xCE\xBC scaled to the table's f'' "
               "away\n"
               "      from the edge, f' by Kramers-Kronig; one row per point after a summary.\n"
               "      Element and edge come from the file's header unless given. Transmission\n"
               "      is ln(i0/itrans), fluorescence the sum of the --ifluor columns over i0;\n"
               "      COL is a column's name or number. Data set default: cromer-liberman.\n"
               "      Also read: a beamline's raw counts (a title line, the number of points,\n"
               "      then energy and counts a line) and any file of two columns, energy and\n"
               "      signal; energies all below 100 are keV. The edge, when the file does not\n"
               "      name it, is the one edge of the element the energies reach across.\n"
               "      The fit uses edge -200 to -20 eV and +50 eV to the scan's end (+20 eV\n"
               "      on a scan ending before +100 eV), or the ranges --pre-edge and\n"
               "      --post-edge give in eV from the edge; over ranges under 40 eV the slope\n"
               "      is the table's. Each f'' and f' has its standard uncertainty.\n";
    case Command::Help:
        break;
    }
    // Help has no usage of its own and gives an empty text.
    return {};
}

// helpSections sorts these by their second word, so an example must begin with the program's name,
// one blank and the command's name to be shown in that command's help.
constexpr std::string_view Examples[] = {
    "vortela-cli values Fe Cu --energy 7112",
    "vortela-cli values se --wavelength 0.9795 0.9611 --interpolate --format csv",
    "vortela-cli values Se --energy 12.658keV 0.9795A",
    "vortela-cli table 26 --data-set brennan-cowan --format json",
    "vortela-cli edges Se Br",
    "vortela-cli plot Fe Cu --out fecu.png --energy-range 6000:10000",
    "vortela-cli plot Cu --scan cu_metal_rt.xdi --out cu-scan.svg",
    "vortela-cli plot Se --style paper --data-set sasaki,chantler --out se.pdf",
    "vortela-cli plan Se --sites 2 --residues 250 --format csv",
    "vortela-cli scan cu_metal_rt.xdi --format csv",
    "vortela-cli plan Se --scan selenate.dat --i0 2 --ifluor 4,5",
    "vortela-cli scan se_crystal.raw --element Se --format efs",
    "vortela-cli plan Se --scan se_crystal.raw --format shelx",
};

// Without a command this is the end of the whole help; with one, only the paragraphs and examples
// that concern it are kept.
std::string helpSections(std::optional<Command> command) {
    std::string dataSets;
    // Joins the option names with bars, the first without one in front, so a set added to
    // dataSetNames() appears in the help by itself.
    for (const DataSetName& name : dataSetNames()) {
        dataSets += (dataSets.empty() ? "" : "|") + std::string(name.option);
    }
    std::string text;
    // Scan alone takes no element as a plain word. An empty optional differs from Scan, so the
    // whole help keeps this paragraph, whereas the test below has to ask for the empty case
    // itself.
    if (command != Command::Scan) {
        text += "Elements are symbols in any case (se, Se, SE) or atomic numbers (34).\n";
    }
    if (!command || command == Command::Values || command == Command::Plot ||
        command == Command::Plan) {
        text += "Energies and wavelengths may carry a unit: 12.658keV, 12658eV, 0.9795A (or\n"
                "\xC3\x85). A bare number is in eV, or in \xC3\x85 after --wavelength; a "
                "wavelength given\n"
                "to --energy or --energy-range, or an energy to --wavelength, is converted.\n"
                "--low-remote and --high-remote take eV or keV.\n";
    }
    // The first entry of dataSetNames() is printed as the default, so the order of that list shows
    // in the help.
    text += "\n"
            "Common options:\n"
            "  --data-set SET                    the tabulation (default: " +
            std::string(dataSetNames().front().option) +
            "), one of\n"
            "                                    " +
            dataSets +
            "\n"
            "  --format text|csv|json            aligned columns, or full float precision\n"
            "                                    for programs (default: text)\n"
            "  --format efs                      scan: energy, f'' and f' as CHOOCH's .efs\n"
            "  --format shelx|phenix             plan: a SHELXL DISP line, or a phenix\n"
            "                                    wavelength block, per wavelength\n"
            "  --data DIR                        the folder holding the data files; else\n"
            "                                    $VORTELA_DATA_DIR, else the working folder,\n"
            "                                    else the installed data folder\n"
            "  -h, --help                        this text (COMMAND --help: that command's)\n"
            "  --version                         the program's version\n"
            "An option that takes one value is given once.\n"
            "\n"
            "Examples:\n";
    for (std::string_view example : Examples) {
        // Drops the program's name, so that "vortela-cli plan Se ..." is compared by its "plan".
        const std::string_view words = example.substr(example.find(' ') + 1);
        if (!command || words.substr(0, words.find(' ')) == commandName(*command)) {
            text += "  " + std::string(example) + "\n";
        }
    }
    return text + "\n"
                  "Exit status: 0 on success, 1 for bad data or input, 2 for bad usage.\n";
}

} // namespace

std::string helpText() {
    std::string text = "Usage: vortela-cli COMMAND [options]\n"
                       "\n"
                       "X-ray anomalous scattering factors f' and f'' from the data files VORTELA "
                       "reads.\n"
                       "\n"
                       "Commands:\n";
    // The commands appear in the help in this order. The list is separate from the one in
    // commandNamed, and a new command has to be added to both.
    for (Command command : {Command::Values, Command::Table, Command::Edges, Command::Plot,
                            Command::Plan, Command::Scan}) {
        text += commandUsage(command);
    }
    return text + "\n" + helpSections(std::nullopt);
}

std::string commandHelpText(Command command) {
    // Help has no section to show, so asking for its help gives the whole text.
    if (command == Command::Help) {
        return helpText();
    }
    return "Usage: vortela-cli " + std::string(commandName(command)) + " [options]\n\n" +
           std::string(commandUsage(command)) + "\n" + helpSections(command);
}

} // namespace vortela::cli
