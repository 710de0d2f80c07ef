/*
 * Forwards to the clipboard owned by QGuiApplication, so an application object must exist first.
 */
#include "toolkit/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace toolkit {

void clearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void putImageOnClipboard(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace toolkit
