#pragma once

#include "toolkit/canvas/Canvas.h"

#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace toolkit {

class Form;

/// The program's current printer: the system's default until the user confirms another in
/// the setup dialog, which then serves every later print. Qt's printer is made when it is
/// first used, so a program that never prints never loads the print system.
class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    /// Shows the printer setup dialog; true when the user confirms.
    bool setup();

    /// Prints one landscape page drawn in printer dots at 300 dpi by `draw`. Throws
    /// std::runtime_error with a message for the user when no printer is installed or the
    /// document cannot start; the document is never left open.
    void printPage(const std::function<void(Canvas& page)>& draw);

    /// Prints the client area of a window as it looks, drawn from its own controls, on one
    /// landscape page at the page's top-left corner, scaled from 96 dpi to the printer's
    /// resolution. Throws like PrintPage.
    void printForm(const Form& form);

    /// Sends the prints to a PDF file instead of a printer (tests and print-to-file).
    void setOutputFile(const std::string& path);

    QPrinter& qprinter();

private:
    void requirePrinter();
    std::unique_ptr<QPrinter> printer_;
};

/// The message shown when a print is asked for and the system has no printer.
inline constexpr const char* NoPrinterMessage =
    "No printer is installed. Add a printer in the system's printer settings, then print again.";

} // namespace toolkit
