#pragma once

#include <string>
#include <vector>

namespace vortela {

// The main window's fixed texts, exactly as the user sees them.

inline constexpr const char* MainWindowCaption =
    "VORTELA V2: Anomalous scattering factors display (Nov. 99)";

/// The notice at the top left; leading blanks centre the lines. It names every data set the
/// window offers, in the words and spelling it has always had where they still hold.
inline const std::vector<std::string> NoticeLines = {
    "     Values of anomalous coefficients extracted ",
    "  from DABAX (ESRF Grenoble), Henke and Chantler",
    "Five sets of data can be dispayed  acoording to",
    "            Brenann and Cowan:  2 < Z  < 92,",
    "             Sasaki :  2 < Z < 83 and  Z=92,",
    "           Henke and Chantler:  0 < Z < 93,",
    "     or  Cromer-Liberman (computed):  2 < Z < 93",
    "            Energy range limited to [4 - 40 Kev]",
    " Two elements maximum can be selected together",
    "              Click left mouse button to select",
};

/// The notice of the query panel.
inline const std::vector<std::string> QueryNoticeLines = {
    std::string(23, ' ') + "To display the anomalous factors, enter",
    "   the energy or the wavelength and press the \"Tab\" or \"Enter key   ",
    "    ",
    std::string(43, ' ') + "Warning: ",
    "The values of the nearest energy listed in the *.ano file are displayed",
    "  (not interpolated). Edit the result file for more accurate information.",
    "",
};

inline constexpr const char* RadioGroupCaption = "Select the author";
inline const std::vector<std::string> RadioGroupItems = {"Brenann and Cowan data", "Sasaki data"};

inline constexpr const char* DeleteSelectionCaption = "Del. Selection";
inline constexpr const char* DrawCaption = "Draw";
inline constexpr const char* DisplayDifferencesCaption = "Display Differences";
inline constexpr const char* MousePositionCaption = "Mouse position";
inline constexpr const char* EdgePanelCaption =
    "Absorption edges energies  (Bearden and Burr. 1967)";

inline constexpr const char* EnterValueCaption = "Enter a value of";
/// A Greek small lambda, a blank and a colon.
inline constexpr const char* LambdaCaption = "\u03BB :";
inline constexpr const char* AngstromCaption = "\u00C5";
inline constexpr const char* OrEnergyCaption = "or energy:";
inline constexpr const char* ElectronVoltCaption = "Ev.";

inline constexpr const char* ResultsMenuCaption = "&Results";
inline constexpr const char* EditResultsCaption = "&Edit the results file";
inline constexpr const char* PrintDiagramCaption = "&Print the diagram";
inline constexpr const char* PrintScreenCaption = "Print S&reen";
inline constexpr const char* SaveImageCaption = "&Save the image (*.bmp)";
inline constexpr const char* PlanWavelengthsCaption = "Plan MAD/SAD &wavelengths...";
inline constexpr const char* DataSetMenuCaption = "&Data set";
inline constexpr const char* CompareWithCaption = "Compare &with";
inline constexpr const char* CompareWithScanCaption = "Scan &file...";
inline constexpr const char* QuitCaption = "&Quit";
inline constexpr const char* AboutCaption = "&About";

inline constexpr const char* NoSelectedElementMessage = "No selected element!";
/// The warning for a missing factor file: its own name, then the folders looked in.
inline std::string missingDataFileMessage(const std::string& name,
                                          const std::vector<std::string>& folders) {
    std::string text = "The file " + name + " was not found";
    for (std::size_t i = 0; i < folders.size(); ++i) {
        text += (i == 0 ? " in " : i + 1 == folders.size() ? " or " : ", ") + folders[i];
    }
    return text;
}

/// Headers of the edge grid.
inline const std::vector<std::string> EdgeGridHeaders = {"Elem.", "K",  "L1", "L2",
                                                         "L3",    "M1", "M2"};

} // namespace vortela
