/*
 * Passes text and images to and from the clipboard of the Qt application, which must exist first;
 * texts are converted between UTF-8 and Qt's strings.
 */
#include "toolkit/services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace toolkit {

void clearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void putImageOnClipboard(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

void putTextOnClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace toolkit
