/*
 * Shows the file and printer dialogs, each through a replaceable function that runs the Qt dialog
 * by default. The three file dialogs share one remembered folder: a chosen path updates it, and
 * the next dialog of whichever kind opens there. The override classes swap a function in for their
 * lifetime, and the answers of a swapped-in function pass through the same memory. A cancelled
 * file dialog gives an empty optional.
 */
#include "toolkit/services/FileDialogs.h"

#include "toolkit/services/QtConversion.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace toolkit {

namespace {

// Qt reads the patterns from the last parentheses of a filter, separated by blanks.
QString qtNameFilter(const FileFilter& filter) {
    // A filter of "Pictures" and "*.bmp;*.png" becomes "Pictures (*.bmp *.png)".
    QString patterns = qt::toQString(filter.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return qt::toQString(filter.first) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// The folder of the file last chosen; empty until one is.
QString& lastFolder() {
    static QString folder;
    return folder;
}

// Every dialog's answer, the real one's or a stand-in's, sets where the next one opens.
std::optional<std::string> remembered(std::optional<std::string> chosen) {
    // A cancelled dialog or an empty path keeps the folder of the earlier choice. For
    // "/data/plans/a.txt" the folder becomes "/data/plans".
    if (chosen && !chosen->empty()) {
        lastFolder() = QFileInfo(qt::toQString(*chosen)).absolutePath();
    }
    return chosen;
}

// Offers the filters in order, the first one selected.
void offerFilters(QFileDialog& dialog, const std::vector<FileFilter>& filters) {
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        nameFilters.push_back(qtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    // An empty list has no front element to select.
    if (!nameFilters.isEmpty()) {
        dialog.selectNameFilter(nameFilters.front());
    }
}

// Unlike the general save dialog below, this one has no title, suggested name or default suffix of
// its own.
std::optional<std::string> runSavePictureDialog(const std::vector<FileFilter>& filters) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setDirectory(qt::toQString(fileDialogFolder()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask before an existing file is chosen; its path is returned like that of
    // a new one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    offerFilters(dialog, filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::toStdString(dialog.selectedFiles().front());
}

std::optional<std::string> runSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), qt::toQString(request.title),
                       qt::toQString(fileDialogFolder()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this suffix when the user types a name without one.
    dialog.setDefaultSuffix(qt::toQString(request.defaultSuffix));
    offerFilters(dialog, request.filters);
    dialog.selectFile(qt::toQString(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::toStdString(dialog.selectedFiles().front());
}

std::optional<std::string> runOpenFileDialog(const OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), qt::toQString(request.title),
                       qt::toQString(fileDialogFolder()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    offerFilters(dialog, request.filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::toStdString(dialog.selectedFiles().front());
}

// Returns a reference to the static function object, so the override classes can replace what
// later calls use. The other three accessors work the same way.
OpenFileDialog& currentOpenFileDialog() {
    static OpenFileDialog dialog = runOpenFileDialog;
    return dialog;
}

SaveFileDialog& currentSaveFileDialog() {
    static SaveFileDialog dialog = runSaveFileDialog;
    return dialog;
}

// The dialog works on the caller's printer itself, so confirmed settings are found there
// afterwards.
bool runPrinterSetup(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

SavePictureDialog& currentSavePictureDialog() {
    static SavePictureDialog dialog = runSavePictureDialog;
    return dialog;
}

PrinterSetupDialog& currentPrinterSetup() {
    static PrinterSetupDialog dialog = runPrinterSetup;
    return dialog;
}

} // namespace

std::string fileFilterText(const FileFilter& filter) {
    return qt::toStdString(qtNameFilter(filter));
}

// Falls back to the home directory until a file has been chosen.
std::string fileDialogFolder() {
    return qt::toStdString(lastFolder().isEmpty() ? QDir::homePath() : lastFolder());
}

// The next file dialog starts in the home directory again.
void forgetFileDialogFolder() {
    lastFolder().clear();
}

std::optional<std::string> executeSavePictureDialog(const std::vector<FileFilter>& filters) {
    return remembered(currentSavePictureDialog()(filters));
}

std::optional<std::string> executeSaveFileDialog(const SaveFileRequest& request) {
    return remembered(currentSaveFileDialog()(request));
}

std::optional<std::string> executeOpenFileDialog(const OpenFileRequest& request) {
    return remembered(currentOpenFileDialog()(request));
}

// No path comes back from this dialog, so the remembered folder stays as it is.
bool executePrinterSetup(QPrinter& printer) {
    return currentPrinterSetup()(printer);
}

// The exchange installs the new dialog and keeps the replaced one in a single step.
SavePictureDialogOverride::SavePictureDialogOverride(SavePictureDialog dialog)
    : previous_(std::exchange(currentSavePictureDialog(), std::move(dialog))) {}

// Restores what was current at construction, which may itself be an outer override; nested ones
// must therefore end innermost first.
SavePictureDialogOverride::~SavePictureDialogOverride() {
    currentSavePictureDialog() = std::move(previous_);
}

OpenFileDialogOverride::OpenFileDialogOverride(OpenFileDialog dialog)
    : previous_(std::exchange(currentOpenFileDialog(), std::move(dialog))) {}

OpenFileDialogOverride::~OpenFileDialogOverride() {
    currentOpenFileDialog() = std::move(previous_);
}

SaveFileDialogOverride::SaveFileDialogOverride(SaveFileDialog dialog)
    : previous_(std::exchange(currentSaveFileDialog(), std::move(dialog))) {}

SaveFileDialogOverride::~SaveFileDialogOverride() {
    currentSaveFileDialog() = std::move(previous_);
}

PrinterSetupOverride::PrinterSetupOverride(PrinterSetupDialog dialog)
    : previous_(std::exchange(currentPrinterSetup(), std::move(dialog))) {}

PrinterSetupOverride::~PrinterSetupOverride() {
    currentPrinterSetup() = std::move(previous_);
}

} // namespace toolkit
