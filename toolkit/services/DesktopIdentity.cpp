/*
 * Hands the id, converted from UTF-8, to Qt's application-wide setting.
 */
#include "toolkit/services/DesktopIdentity.h"

#include <QGuiApplication>
#include <QString>

namespace toolkit {

void setDesktopFileName(const std::string& desktopId) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktopId));
}

} // namespace toolkit
