#pragma once

#include <string>
#include <vector>

namespace toolkit {

/// Where warnings, error reports and beeps go. The default shows modal boxes and beeps;
/// tests install one that records them instead.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void warning(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
    virtual void beep() = 0;
    /// Asks a question answered by Yes or No; true for Yes.
    virtual bool question(const std::string& text) = 0;
};

/// A modal box with the text, the warning icon, the caption "Warning" and one OK button;
/// returns when the user closes it.
void showWarning(const std::string& text);
/// The application's error report: a modal box with the text and the error icon.
void showError(const std::string& text);
/// The system beep.
void beep();
/// A modal box with the text, the question icon and the buttons Yes and No, No the default;
/// true when the user answers Yes.
bool askYesNo(const std::string& text);

/// Sends all messages to the sink from now on (nullptr: back to boxes); returns the one
/// that was installed before.
MessageSink* installMessageSink(MessageSink* sink);

/// Records every message while it lives instead of opening boxes; the sink that was
/// installed before comes back when it ends.
class CapturedMessages : public MessageSink {
public:
    CapturedMessages();
    ~CapturedMessages() override;
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    void warning(const std::string& text) override;
    void error(const std::string& text) override;
    void beep() override;
    /// Records the question and gives questionAnswer.
    bool question(const std::string& text) override;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    int beeps = 0;
    std::vector<std::string> questions;
    /// What every question is answered with.
    bool questionAnswer = false;
    /// Everything in the order it came: "beep", "warning: <text>", "error: <text>",
    /// "question: <text>".
    std::vector<std::string> log;

private:
    MessageSink* previous_;
};

} // namespace toolkit
