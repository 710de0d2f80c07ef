#include "toolkit/services/FileDialogs.h"

#include "toolkit/services/QtConversion.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace toolkit {

namespace {

// Qt reads the patterns from the last parentheses of a filter, separated by blanks; the
// description keeps its own text, and the added details are hidden from the user.
QString qtNameFilter(const FileFilter& filter) {
    QString patterns = qt::toQString(filter.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return qt::toQString(filter.first) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<std::string> runSavePictureDialog(const std::vector<FileFilter>& filters) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        nameFilters.push_back(qtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        dialog.selectNameFilter(nameFilters.front());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::toStdString(dialog.selectedFiles().front());
}

std::optional<std::string> runSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), qt::toQString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(qt::toQString(request.defaultSuffix));
    QStringList nameFilters;
    for (const FileFilter& filter : request.filters) {
        nameFilters.push_back(qtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        dialog.selectNameFilter(nameFilters.front());
    }
    dialog.selectFile(qt::toQString(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return qt::toStdString(dialog.selectedFiles().front());
}

SaveFileDialog& currentSaveFileDialog() {
    static SaveFileDialog dialog = runSaveFileDialog;
    return dialog;
}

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

std::optional<std::string> executeSavePictureDialog(const std::vector<FileFilter>& filters) {
    return currentSavePictureDialog()(filters);
}

std::optional<std::string> executeSaveFileDialog(const SaveFileRequest& request) {
    return currentSaveFileDialog()(request);
}

bool executePrinterSetup(QPrinter& printer) {
    return currentPrinterSetup()(printer);
}

SavePictureDialogOverride::SavePictureDialogOverride(SavePictureDialog dialog)
    : previous_(std::exchange(currentSavePictureDialog(), std::move(dialog))) {}

SavePictureDialogOverride::~SavePictureDialogOverride() {
    currentSavePictureDialog() = std::move(previous_);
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
