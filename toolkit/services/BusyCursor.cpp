/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction.
 */
#include "toolkit/services/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace toolkit {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace toolkit
