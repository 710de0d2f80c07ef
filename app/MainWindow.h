#pragma once

#include "app/ScanColumnsDialog.h"
#include "data/DataSet.h"
#include "data/ProgramState.h"
#include "plot/DiagramState.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/EditBox.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ImageControl.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/MouseButton.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/controls/RadioGroup.h"
#include "toolkit/controls/StringGrid.h"
#include "toolkit/printing/Printer.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vortela {

class AboutWindow;
class DifferencesWindow;
class PlannerWindow;
struct QueryOutcome;

/// The main window: the element choice, the readout and edge grids, the query panel, the
/// diagram and the menu. It only wires controls to the operations of the other layers.
class MainWindow {
public:
    /// Creates the window and runs its start-up (startUp). The data files are found in
    /// `workingDirectory` by their bare names (empty: the process's working directory) when it
    /// holds any of them, else in the data folder installed beside the program. The results
    /// file goes to `workingDirectory`, or to the per-user folder when that cannot be written.
    MainWindow(ProgramState& state, DiagramState& diagram, std::string workingDirectory = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// The windows this one opens.
    void setAboutWindow(AboutWindow* about) { aboutWindow_ = about; }
    void setDifferencesWindow(DifferencesWindow* differences) { differencesWindow_ = differences; }
    void setPlannerWindow(PlannerWindow* planner) { plannerWindow_ = planner; }

    void show();

    // Event handlers, public so tests can drive the window as the user would.
    void onActivated();
    void onElementPressed(int col, int row);
    void onElementColumnMouseUp(toolkit::MouseButton button);
    void onDataSetChanged();
    void onDeleteSelection();
    void onDraw();
    void onQuit();
    void onAbout();
    void onDiagramMouseDown(toolkit::MouseButton button, int x, int y);
    void onDiagramMouseMove(int x, int y);
    void onDiagramMouseUp(toolkit::MouseButton button, int x, int y);
    void onUnzoom();
    void onWavelengthEntered();
    void onWavelengthKeyPress(char key);
    void onEnergyEntered();
    void onEnergyKeyPress(char key);
    void onEditResultsFile();
    void onPrintDiagram();
    void onPrintScreen();
    void onSaveImage();
    void onDisplayDifferences();
    void onPlanWavelengths();
    /// The window took a new size: the diagram and the help bar fill what the panels leave,
    /// and a drawn diagram is drawn again on the new mapping.
    void onResized();
    /// The window closes: its size and place and the data set are kept for the next run.
    void onClosed();
    /// A data set chosen from the Data set menu (its number in DataSetTable): the radio
    /// group's check follows for the group's two sets and is cleared for the others.
    void onDataSetChosen(int number);
    /// Puts the selected element, from data set `number`, beside itself in slot 2.
    void onCompareWith(int number);
    /// Data set > Compare with > Scan file...: a measured scan of the selected element in slot 2.
    void onCompareWithScan();

    /// The Data set menu's entries, in the order of DataSetTable.
    const std::array<toolkit::MenuItem*, DataSetTable.size()>& dataSetEntries() const {
        return dataSetEntries_;
    }

    /// Draws the main diagram and everything around it (drawDiagram).
    void drawDiagram();
    void clearQueryFields();
    void fillElementColumn();
    void fillEdgeGrid();

    /// The program's printer, for tests that print to a file.
    toolkit::Printer& printer() { return printer_; }

    // Controls, named as in the window definition.
    toolkit::Form window;
    toolkit::Panel selectionPanel;
    toolkit::Memo noticeMemo;
    toolkit::RadioGroup dataSetChoice;
    toolkit::StringGrid elementColumn;
    toolkit::PushButton deleteSelectionButton;
    toolkit::PushButton drawButton;
    toolkit::Panel readoutPanel;
    toolkit::Label mousePositionLabel;
    toolkit::StringGrid readoutGrid;
    toolkit::Panel edgePanel;
    toolkit::Label edgePanelLabel;
    toolkit::StringGrid edgeGrid;
    toolkit::Panel queryPanel;
    toolkit::Label enterValueLabel;
    toolkit::Label lambdaLabel;
    toolkit::EditBox wavelengthBox;
    toolkit::Label angstromLabel;
    toolkit::Label orEnergyLabel;
    toolkit::EditBox energyBox;
    toolkit::Label electronVoltLabel;
    toolkit::StringGrid queryGrid;
    toolkit::Memo queryNotice;
    toolkit::ImageControl diagramImage;
    toolkit::Panel helpBar;
    toolkit::PushButton displayDifferencesButton;
    /// Asks for the columns of a scan whose header leaves its signal open.
    ScanColumnsDialog scanColumnsDialog;

private:
    void layOut();
    void buildMenu();
    void wire();
    void startUp();
    void blankImage();
    /// Draws the diagram on the image at its size and keeps it as the clean copy.
    void paintDiagram();
    /// The data set of the last run, when one was kept.
    void restoreDataSet();
    void showQueryOutcome(const QueryOutcome& outcome);
    void paintElementCell(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell);
    void paintEdgeGridCell(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell);
    void paintValueCell(const toolkit::StringGrid& grid, toolkit::Canvas& canvas, int col, int row,
                        toolkit::Rect cell);
    std::string filePath(const std::string& name) const;
    void changeDataSet(int number);
    /// Puts the state, the radio group, the menu and the grids back to `before`, after a new
    /// data set could not be drawn; the diagram still shows what it showed then.
    void returnToDataSetOf(const ProgramState& before, bool diagramShown);
    void updateDataSetMenu();
    std::string dataFilePath(const std::string& name) const;
    /// The folders named when a data file is missing, as absolute paths.
    std::vector<std::string> foldersLookedIn() const;

    ProgramState& state_;
    DiagramState& diagram_;
    std::string workingDirectory_;
    // Where the data files are looked for, in order, and the first that holds any.
    std::vector<std::filesystem::path> dataPlaces_;
    std::string dataFolder_;
    // The user hears once per run that the results go to the per-user folder.
    bool toldResultsMoved_ = false;
    toolkit::Printer printer_;
    AboutWindow* aboutWindow_ = nullptr;
    DifferencesWindow* differencesWindow_ = nullptr;
    PlannerWindow* plannerWindow_ = nullptr;
    std::array<toolkit::MenuItem*, DataSetTable.size()> dataSetEntries_{};
    std::array<toolkit::MenuItem*, DataSetTable.size()> compareEntries_{};
    toolkit::Menu* compareMenu_ = nullptr;
};

} // namespace vortela
