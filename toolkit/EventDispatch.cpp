/*
 * Keeps exceptions from handlers out of the calling event code and turns them into an error
 * message. Both entry points share RunCatching and differ only in when the message appears.
 */
#include "toolkit/EventDispatch.h"

#include "toolkit/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <string>

namespace toolkit {

namespace {

const char* const UnknownErrorText = "An unknown error occurred";

// Runs the handler; false, with the text of what escaped it, when it threw.
bool RunCatching(const std::function<void()>& handler, std::string& errorText) {
    try {
        // An empty std::function would throw when called; here it counts as success.
        if (handler) {
            handler();
        }
        return true;
    } catch (const std::exception& error) {
        errorText = error.what();
    } catch (...) {
        errorText = UnknownErrorText;
    }
    return false;
}

} // namespace

void Dispatch(const std::function<void()>& handler) {
    std::string errorText;
    if (!RunCatching(handler, errorText)) {
        ShowError(errorText);
    }
}

void DispatchDuringPaint(const std::function<void()>& handler) {
    std::string errorText;
    if (!RunCatching(handler, errorText)) {
        // The queued call runs once control is back in the event loop, after the paint; errorText
        // is captured by copy because the local is gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [errorText] { ShowError(errorText); },
            Qt::QueuedConnection);
    }
}

} // namespace toolkit
