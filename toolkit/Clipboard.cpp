#include "toolkit/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace toolkit {

void ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void PutImageOnClipboard(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace toolkit
