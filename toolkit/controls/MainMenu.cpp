/*
 * Builds a menu bar from thin wrappers around Qt's actions and menus, which belong to Qt; the
 * wrappers hold plain pointers and must not be used once the bar is gone. A choice travels from
 * the action's triggered signal through dispatch to the handler given when the entry was added.
 * trigger and triggerPath set off the same signal by caption, so handlers cannot tell them from a
 * click.
 */
#include "toolkit/controls/MainMenu.h"

#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <utility>

namespace toolkit {

namespace {

// The action is also the connection's context, so the handler, moved into the connection, lives as
// long as the action does.
void connectClick(QAction* action, std::function<void()> onClick) {
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(onClick)] { dispatch(handler); });
}

} // namespace

MenuItem::MenuItem(QAction* action) : action_(action) {}

bool MenuItem::checked() const {
    return action_->isChecked();
}

void MenuItem::setChecked(bool checked) {
    // Does not emit triggered, so a handler may set the mark without being called again.
    action_->setChecked(checked);
}

bool MenuItem::enabled() const {
    return action_->isEnabled();
}

void MenuItem::setEnabled(bool enabled) {
    action_->setEnabled(enabled);
}

Menu::Menu(QMenu* menu) : menu_(menu), entry_(menu->menuAction()) {}

Menu::~Menu() = default;

MenuItem& Menu::addItem(const std::string& caption, std::function<void()> onClick) {
    QAction* action = menu_->addAction(qt::toQString(caption));
    connectClick(action, std::move(onClick));
    // Held by pointer, so that references already handed out stay valid when the vector grows.
    items_.push_back(std::make_unique<MenuItem>(action));
    return *items_.back();
}

MenuItem& Menu::addCheckableItem(const std::string& caption, std::function<void()> onClick) {
    QAction* action = menu_->addAction(qt::toQString(caption));
    action->setCheckable(true);
    // Qt turns the mark over before it reports the choice; turning it back leaves the mark to
    // the handler, so that it always shows the program's state.
    QObject::connect(action, &QAction::triggered, action,
                     [action, handler = std::move(onClick)](bool checked) {
                         action->setChecked(!checked);
                         dispatch(handler);
                     });
    items_.push_back(std::make_unique<MenuItem>(action));
    return *items_.back();
}

Menu& Menu::addSubmenu(const std::string& caption) {
    submenus_.push_back(std::make_unique<Menu>(menu_->addMenu(qt::toQString(caption))));
    return *submenus_.back();
}

void Menu::addSeparator() {
    menu_->addSeparator();
}

MainMenu::MainMenu(QMenuBar* bar) : bar_(bar) {}

MainMenu::~MainMenu() = default;

Menu& MainMenu::addMenu(const std::string& caption) {
    menus_.push_back(std::make_unique<Menu>(bar_->addMenu(qt::toQString(caption))));
    return *menus_.back();
}

void MainMenu::addCommand(const std::string& caption, std::function<void()> onClick) {
    // No MenuItem is made, so the caller gets nothing to enable or disable the command with.
    connectClick(bar_->addAction(qt::toQString(caption)), std::move(onClick));
}

bool MainMenu::trigger(const std::string& caption) {
    const QString text = qt::toQString(caption);
    // The search reaches the items of all nested menus. Captions must match exactly, including any
    // & that marks a shortcut letter. The first match decides: if it is disabled the result is
    // false, even when a later item has the same caption.
    for (QAction* action : bar_->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->menu() == nullptr && action->text() == text) {
            if (!action->isEnabled()) {
                return false;
            }
            action->trigger();
            return true;
        }
    }
    return false;
}

// Goes down one level per caption: for File, Export, PNG the first two must open menus and the
// last must not. Each entry on the way must be enabled, so a disabled menu bars its items here,
// whereas trigger() looks only at the item itself.
bool MainMenu::triggerPath(const std::vector<std::string>& path) {
    QList<QAction*> actions = bar_->actions();
    for (std::size_t step = 0; step < path.size(); ++step) {
        const QString text = qt::toQString(path[step]);
        const auto found = std::find_if(actions.begin(), actions.end(), [&](QAction* action) {
            return !action->isSeparator() && action->text() == text;
        });
        if (found == actions.end() || !(*found)->isEnabled()) {
            return false;
        }
        QMenu* submenu = (*found)->menu();
        if (step + 1 == path.size()) {
            if (submenu != nullptr) {
                return false;
            }
            (*found)->trigger();
            return true;
        }
        if (submenu == nullptr) {
            return false;
        }
        actions = submenu->actions();
    }
    // Reached only for an empty path, as the last step returns in every case.
    return false;
}

} // namespace toolkit
