/*
 * Runs handlers behind a catch-all and turns whatever escapes into an error box, shown at once or,
 * for painting, through the event queue.
 */
#include "toolkit/services/EventDispatch.h"

#include "toolkit/services/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <string>

namespace toolkit {

namespace {

const char* const UnknownErrorText = "An unknown error occurred";

// Runs the handler; false, with the text of what escaped it, when it threw.
bool runCatching(const std::function<void()>& handler, std::string& errorText) {
    try {
        // Calling an empty std::function throws, so an unset handler counts as a success.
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

void dispatch(const std::function<void()>& handler) {
    std::string errorText;
    if (!runCatching(handler, errorText)) {
        showError(errorText);
    }
}

void dispatchDuringPaint(const std::function<void()>& handler) {
    std::string errorText;
    if (!runCatching(handler, errorText)) {
        // The text is captured by value, because the queued call runs after this function has
        // returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [errorText] { showError(errorText); },
            Qt::QueuedConnection);
    }
}

} // namespace toolkit
