#include "toolkit/controls/EditBox.h"

#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace toolkit {

namespace {

constexpr char EnterCode = 13;

// The character a key press types into the box, or 0 for keys that type none. Tab moves
// the focus rather than typing, and only plain ASCII reaches the handlers.
char typedCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return EnterCode;
    }
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) {
        return 0;
    }
    const QString text = event.text();
    if (text.size() != 1 || text.front().unicode() >= 0x80) {
        return 0;
    }
    return static_cast<char>(text.front().unicode());
}

} // namespace

class EditBox::KeyWatcher : public QObject {
public:
    KeyWatcher(EditBox& box, QObject* parent) : QObject(parent), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const char key = typedCharacter(*static_cast<QKeyEvent*>(event));
            if (key != 0 && box_.onKeyPress) {
                dispatch([this, key] { box_.onKeyPress(key); });
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing the focus to another application, or to a menu or a message box of
            // our own, is not leaving the box; the focus comes back to it afterwards.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                dispatch(box_.onExit);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    EditBox& box_;
};

EditBox::EditBox(QWidget* parent) : Control(new QLineEdit(parent)) {
    edit_ = static_cast<QLineEdit*>(widget());
    watcher_ = new KeyWatcher(*this, edit_);
    edit_->installEventFilter(watcher_);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] {
        if (onChange) {
            dispatch(onChange);
        }
    });
    showWidget();
}

EditBox::~EditBox() {
    if (widget() != nullptr) {
        edit_->removeEventFilter(watcher_);
    }
    deleteWidget();
}

std::string EditBox::text() const {
    return qt::toStdString(edit_->text());
}

void EditBox::setText(const std::string& text) {
    edit_->setText(qt::toQString(text));
}

} // namespace toolkit
