/*
 * Runs modal Qt dialogs for saving a picture, saving a file and setting up a printer, each reached
 * through a replaceable function. The public Execute functions call whatever a function-local
 * static holder contains, which at first is the Qt version, and pass its result on. An override
 * object swaps its own function into the holder while it lives and puts the previous one back when
 * destroyed. The holders are shared by the whole program, so nested overrides must end in the
 * reverse order of their creation.
 */
#include "toolkit/FileDialogs.h"

#include "toolkit/QtConversion.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace toolkit {

namespace {

// Qt reads the patterns from the last parentheses of a filter, separated by blanks; the
// description keeps its own text, and the added details are hidden from the user.
QString QtNameFilter(const FileFilter& filter) {
    // For example, the pair "Bitmaps" and "*.bmp;*.dib" becomes "Bitmaps (*.bmp *.dib)".
    QString patterns = qt::ToQString(filter.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return qt::ToQString(filter.first) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<std::string> RunSavePictureDialog(const std::vector<FileFilter>& filters) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With this option Qt does not ask before an existing file is chosen, so the path returned may
    // name one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        nameFilters.push_back(QtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        dialog.selectNameFilter(nameFilters.front());
    }
    // Cancelling and accepting without a selection both give nullopt, which also keeps front()
    // below off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::ToStdString(dialog.selectedFiles().front());
}

std::optional<std::string> runSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), qt::ToQString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this suffix to a name typed without one: with "txt", "notes" is returned as
    // "notes.txt".
    dialog.setDefaultSuffix(qt::ToQString(request.defaultSuffix));
    QStringList nameFilters;
    for (const FileFilter& filter : request.filters) {
        nameFilters.push_back(QtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        dialog.selectNameFilter(nameFilters.front());
    }
    dialog.selectFile(qt::ToQString(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::ToStdString(dialog.selectedFiles().front());
}

SaveFileDialog& currentSaveFileDialog() {
    // Created on first use, so an override built during static initialisation already finds the Qt
    // version here to save.
    static SaveFileDialog dialog = runSaveFileDialog;
    return dialog;
}

bool RunPrinterSetup(QPrinter& printer) {
    // The dialog works on the caller's printer, so accepted settings are in that object when this
    // returns.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

SavePictureDialog& CurrentSavePictureDialog() {
    static SavePictureDialog dialog = RunSavePictureDialog;
    return dialog;
}

PrinterSetupDialog& CurrentPrinterSetup() {
    static PrinterSetupDialog dialog = RunPrinterSetup;
    return dialog;
}

} // namespace

std::optional<std::string> ExecuteSavePictureDialog(const std::vector<FileFilter>& filters) {
    return CurrentSavePictureDialog()(filters);
}

std::optional<std::string> executeSaveFileDialog(const SaveFileRequest& request) {
    return currentSaveFileDialog()(request);
}

bool ExecutePrinterSetup(QPrinter& printer) {
    return CurrentPrinterSetup()(printer);
}

// The exchange installs the new function and hands back the old one, so previous_ may hold the Qt
// version or an outer override's function.
SavePictureDialogOverride::SavePictureDialogOverride(SavePictureDialog dialog)
    : previous_(std::exchange(CurrentSavePictureDialog(), std::move(dialog))) {}

SavePictureDialogOverride::~SavePictureDialogOverride() {
    CurrentSavePictureDialog() = std::move(previous_);
}

SaveFileDialogOverride::SaveFileDialogOverride(SaveFileDialog dialog)
    : previous_(std::exchange(currentSaveFileDialog(), std::move(dialog))) {}

SaveFileDialogOverride::~SaveFileDialogOverride() {
    currentSaveFileDialog() = std::move(previous_);
}

PrinterSetupOverride::PrinterSetupOverride(PrinterSetupDialog dialog)
    : previous_(std::exchange(CurrentPrinterSetup(), std::move(dialog))) {}

PrinterSetupOverride::~PrinterSetupOverride() {
    CurrentPrinterSetup() = std::move(previous_);
}

} // namespace toolkit
