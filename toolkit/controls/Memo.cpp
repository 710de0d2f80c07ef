/*
 * Shows lines of text in a read-only QPlainTextEdit that has no scroll bars until setScrollable
 * allows a vertical one. The lines reach the widget joined into one text, while a copy stays in
 * lines_, so lines() returns what was set without reading the widget.
 */
#include "toolkit/controls/Memo.h"

#include "toolkit/canvas/QtColour.h"
#include "toolkit/services/QtConversion.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>

namespace toolkit {

Memo::Memo(QWidget* parent) : Control(new QPlainTextEdit(parent)) {
    edit_ = static_cast<QPlainTextEdit*>(widget());
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showWidget();
}

void Memo::setLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list.push_back(qt::toQString(line));
    }
    edit_->setPlainText(list.join(QLatin1Char('\n')));
    lines_ = lines;
}

void Memo::setScrollable(bool scrollable) {
    edit_->setVerticalScrollBarPolicy(scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Memo::setColour(Colour colour) {
    QPalette palette = edit_->palette();
    // Base is the colour behind the text; the rest of the palette is carried over unchanged.
    palette.setColor(QPalette::Base, qt::toQColor(colour));
    edit_->setPalette(palette);
}

} // namespace toolkit
