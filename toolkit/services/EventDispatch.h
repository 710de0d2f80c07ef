#pragma once

#include <functional>

namespace toolkit {

/// Runs an event handler as the application's general error report: an exception that
/// leaves it (a std::system_error from a file, any std::exception) is shown in the error
/// box with its text, and the program goes on. Every control event goes through here.
void dispatch(const std::function<void()>& handler);

/// The same for handlers that run inside a paint event, where no modal box may open: the
/// error box is shown once the paint event is over.
void dispatchDuringPaint(const std::function<void()>& handler);

} // namespace toolkit
