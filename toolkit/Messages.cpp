/*
 * Sends warnings, errors and beeps to one current sink, which shows message boxes until another is
 * installed. A CapturedMessages object installs itself when built, records what arrives and
 * reinstalls the previous sink when destroyed. Sinks are held by plain pointer, so each must
 * outlive its installation, and nested captures must end in reverse order.
 */
#include "toolkit/Messages.h"

#include "toolkit/QtConversion.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& caption, const std::string& text) {
    QMessageBox box(icon, caption, qt::ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

class BoxSink : public MessageSink {
public:
    void Warning(const std::string& text) override {
        ShowBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
    }
    void Error(const std::string& text) override {
        const QString name = QApplication::applicationDisplayName();
        ShowBox(QMessageBox::Critical, name.isEmpty() ? QStringLiteral("Error") : name, text);
    }
    void Beep() override { QApplication::beep(); }
};

BoxSink boxSink;
MessageSink* currentSink = &boxSink;

} // namespace

void ShowWarning(const std::string& text) {
    currentSink->Warning(text);
}

void ShowError(const std::string& text) {
    currentSink->Error(text);
}

void Beep() {
    currentSink->Beep();
}

MessageSink* InstallMessageSink(MessageSink* sink) {
    MessageSink* previous = currentSink;
    // Null selects the message boxes again, so currentSink is never null and the functions above
    // need no check.
    currentSink = sink != nullptr ? sink : &boxSink;
    return previous;
}

CapturedMessages::CapturedMessages() : previous_(InstallMessageSink(this)) {}

CapturedMessages::~CapturedMessages() {
    InstallMessageSink(previous_);
}

void CapturedMessages::Warning(const std::string& text) {
    warnings.push_back(text);
    // The log keeps the order across all three kinds of message, which the separate records lose.
    log.push_back("warning: " + text);
}

void CapturedMessages::Error(const std::string& text) {
    errors.push_back(text);
    log.push_back("error: " + text);
}

void CapturedMessages::Beep() {
    ++beeps;
    log.emplace_back("beep");
}

} // namespace toolkit
