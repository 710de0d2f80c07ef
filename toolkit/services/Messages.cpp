/*
 * Routes warnings, errors, beeps and yes/no questions through one replaceable sink. The free
 * functions forward to currentSink, which starts out as the boxSink defined here and is swapped by
 * installMessageSink. A CapturedMessages installs itself when built and puts the sink it displaced
 * back when destroyed, so nested ones must end in reverse order of their creation.
 */
#include "toolkit/services/Messages.h"

#include "toolkit/services/QtConversion.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

namespace {

void showBox(QMessageBox::Icon icon, const QString& caption, const std::string& text) {
    QMessageBox box(icon, caption, qt::toQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

class BoxSink : public MessageSink {
public:
    void warning(const std::string& text) override {
        showBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
    }
    void error(const std::string& text) override {
        const QString name = QApplication::applicationDisplayName();
        showBox(QMessageBox::Critical, name.isEmpty() ? QStringLiteral("Error") : name, text);
    }
    void beep() override { QApplication::beep(); }
    bool question(const std::string& text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), qt::toQString(text),
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::No);
        // Comparing with Yes makes any other way of ending the box count as No.
        return box.exec() == QMessageBox::Yes;
    }
};

BoxSink boxSink;
// Not owned, and never null, so the functions below call through it unchecked.
MessageSink* currentSink = &boxSink;

} // namespace

void showWarning(const std::string& text) {
    currentSink->warning(text);
}

void showError(const std::string& text) {
    currentSink->error(text);
}

void beep() {
    currentSink->beep();
}

bool askYesNo(const std::string& text) {
    return currentSink->question(text);
}

MessageSink* installMessageSink(MessageSink* sink) {
    MessageSink* previous = currentSink;
    currentSink = sink != nullptr ? sink : &boxSink;
    return previous;
}

// previous_ is the last member declared, so the lists are already built when this object becomes
// the current sink.
CapturedMessages::CapturedMessages() : previous_(installMessageSink(this)) {}

CapturedMessages::~CapturedMessages() {
    installMessageSink(previous_);
}

void CapturedMessages::warning(const std::string& text) {
    warnings.push_back(text);
    // The separate lists lose the order between kinds of message; the log keeps it.
    log.push_back("warning: " + text);
}

void CapturedMessages::error(const std::string& text) {
    errors.push_back(text);
    log.push_back("error: " + text);
}

void CapturedMessages::beep() {
    ++beeps;
    log.emplace_back("beep");
}

bool CapturedMessages::question(const std::string& text) {
    questions.push_back(text);
    log.push_back("question: " + text);
    return questionAnswer;
}

} // namespace toolkit
