#pragma once

namespace toolkit {

/// Shows the hourglass pointer over the whole application while it lives. Guards nest;
/// however the scope ends, early return or exception, the pointer it replaced comes back.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace toolkit
