/*
 * Wraps a QPushButton whose clicks run onClick through dispatch. The OK and default variants add
 * window-wide shortcuts that call click(), so a key press takes the same path as the mouse.
 */
#include "toolkit/controls/PushButton.h"

#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QIcon>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace toolkit {

PushButton::PushButton(QWidget* parent) : Control(new QPushButton(parent)) {
    button_ = static_cast<QPushButton*>(widget());
    // Inside a QDialog, an auto-default button would become the one Enter presses whenever it had
    // the focus.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { dispatch(onClick); });
    showWidget();
}

PushButton::~PushButton() {
    // Called here because onClick, which the click handler uses, is already destroyed when the
    // base destructor runs.
    deleteWidget();
}

void PushButton::setCaption(const std::string& caption) {
    button_->setText(qt::toQString(caption));
}

void PushButton::makeOkButton() {
    button_->setText(QStringLiteral("OK"));
    const bool glyphs =
        button_->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, button_);
    button_->setIcon(
        glyphs ? button_->style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, button_)
               : QIcon());
    button_->setDefault(true);
    // This is the top-level widget at the time of the call, so the button must already sit in its
    // final window. Two shortcuts for one key in the same window are ambiguous and Qt then does
    // not emit activated, so only one button per window can take these keys.
    QWidget* window = button_->window();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                     QKeySequence(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button_, [this] { button_->click(); });
    }
}

void PushButton::makeDefaultButton() {
    button_->setDefault(true);
    QWidget* window = button_->window();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button_, [this] { button_->click(); });
    }
}

std::string PushButton::caption() const {
    return qt::toStdString(button_->text());
}

} // namespace toolkit
