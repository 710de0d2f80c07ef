/*
 * Shows text in a QLabel, which is sized anew after each change of text or font.
 */
#include "toolkit/controls/Label.h"

#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/QtColour.h"
#include "toolkit/services/QtConversion.h"

#include <QLabel>
#include <QPalette>

namespace toolkit {

Label::Label(QWidget* parent) : Control(new QLabel(parent)) {
    label_ = static_cast<QLabel*>(widget());
    // Otherwise Qt guesses the format, and text that looks like HTML would be shown as markup.
    label_->setTextFormat(Qt::PlainText);
    showWidget();
}

void Label::setText(const std::string& text) {
    label_->setText(qt::toQString(text));
    label_->adjustSize();
}

std::string Label::text() const {
    return qt::toStdString(label_->text());
}

void Label::setFont(const Font& font) {
    label_->setFont(makeQFont(font, ScreenDotsPerInch, TextRendering::Smooth));
    // A QFont carries no colour, so the text colour goes through the palette.
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, qt::toQColor(font.colour));
    label_->setPalette(palette);
    label_->adjustSize();
}

} // namespace toolkit
