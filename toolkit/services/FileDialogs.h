#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPrinter;

namespace toolkit {

/// One entry of a file-type list: its description and its patterns separated by ';'.
using FileFilter = std::pair<std::string, std::string>;

/// The text a file-type list shows for a filter: its description, then its patterns in
/// parentheses ("XDI scans (*.xdi)").
std::string fileFilterText(const FileFilter& filter);

/// The folder the next file dialog opens in: the folder of the file last chosen in any of
/// them during this run, else the user's home folder.
std::string fileDialogFolder();
/// Forgets the folder last used, as at start.
void forgetFileDialogFolder();

/// The save-picture dialog: the filters in order, the first one selected, no default
/// extension and no question before replacing a file. Returns the chosen name with its
/// folder, or nothing when the user cancels.
std::optional<std::string> executeSavePictureDialog(const std::vector<FileFilter>& filters);

/// The printer setup dialog on the program's printer; true when the user confirms, and the
/// printer then keeps the choices made.
bool executePrinterSetup(QPrinter& printer);

/// What a save-file dialog asks for: its title, the file types with the first one selected,
/// the name it suggests and the suffix added to a name typed without one.
struct SaveFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string suggestedName;
    std::string defaultSuffix;
};

/// A save-file dialog that asks before replacing a file. Returns the chosen name with its
/// folder, or nothing when the user cancels.
std::optional<std::string> executeSaveFileDialog(const SaveFileRequest& request);

/// What an open-file dialog asks for: its title and the file types, the first one selected.
struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
};

/// An open-file dialog for an existing file. Returns the chosen name with its folder, or
/// nothing when the user cancels.
std::optional<std::string> executeOpenFileDialog(const OpenFileRequest& request);

using SaveFileDialog = std::function<std::optional<std::string>(const SaveFileRequest& request)>;
using OpenFileDialog = std::function<std::optional<std::string>(const OpenFileRequest& request)>;
using SavePictureDialog =
    std::function<std::optional<std::string>(const std::vector<FileFilter>& filters)>;
using PrinterSetupDialog = std::function<bool(QPrinter& printer)>;

/// While it lives, executeSavePictureDialog answers with the given function, no dialog opens.
class SavePictureDialogOverride {
public:
    explicit SavePictureDialogOverride(SavePictureDialog dialog);
    ~SavePictureDialogOverride();
    SavePictureDialogOverride(const SavePictureDialogOverride&) = delete;
    SavePictureDialogOverride& operator=(const SavePictureDialogOverride&) = delete;

private:
    SavePictureDialog previous_;
};

/// While it lives, executeOpenFileDialog answers with the given function, no dialog opens.
class OpenFileDialogOverride {
public:
    explicit OpenFileDialogOverride(OpenFileDialog dialog);
    ~OpenFileDialogOverride();
    OpenFileDialogOverride(const OpenFileDialogOverride&) = delete;
    OpenFileDialogOverride& operator=(const OpenFileDialogOverride&) = delete;

private:
    OpenFileDialog previous_;
};

/// While it lives, executeSaveFileDialog answers with the given function, no dialog opens.
class SaveFileDialogOverride {
public:
    explicit SaveFileDialogOverride(SaveFileDialog dialog);
    ~SaveFileDialogOverride();
    SaveFileDialogOverride(const SaveFileDialogOverride&) = delete;
    SaveFileDialogOverride& operator=(const SaveFileDialogOverride&) = delete;

private:
    SaveFileDialog previous_;
};

/// While it lives, executePrinterSetup answers with the given function, no dialog opens.
class PrinterSetupOverride {
public:
    explicit PrinterSetupOverride(PrinterSetupDialog dialog);
    ~PrinterSetupOverride();
    PrinterSetupOverride(const PrinterSetupOverride&) = delete;
    PrinterSetupOverride& operator=(const PrinterSetupOverride&) = delete;

private:
    PrinterSetupDialog previous_;
};

} // namespace toolkit
