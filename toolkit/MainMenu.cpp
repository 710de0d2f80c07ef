/*
 * Builds a Qt menu bar from captions and click handlers. Menu items and bar commands both become
 * actions connected by one helper, so a mouse click and a call to trigger reach the handler by the
 * same path.
 */
#include "toolkit/MainMenu.h"

#include "toolkit/EventDispatch.h"
#include "toolkit/QtConversion.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace toolkit {

namespace {

void connectClick(QAction* action, std::function<void()> onClick) {
    // The action is also the context object, so the connection and its stored handler end with it.
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(onClick)] { dispatch(handler); });
}

} // namespace

Menu::Menu(QMenu* menu) : menu_(menu) {}

void Menu::addItem(const std::string& caption, std::function<void()> onClick) {
    connectClick(menu_->addAction(qt::toQString(caption)), std::move(onClick));
}

void Menu::addSeparator() {
    menu_->addSeparator();
}

MainMenu::MainMenu(QMenuBar* bar) : bar_(bar) {}

MainMenu::~MainMenu() = default;

Menu& MainMenu::addMenu(const std::string& caption) {
    // Each Menu has its own allocation, so returned references stay valid when menus_ grows.
    menus_.push_back(std::make_unique<Menu>(bar_->addMenu(qt::toQString(caption))));
    return *menus_.back();
}

void MainMenu::addCommand(const std::string& caption, std::function<void()> onClick) {
    connectClick(bar_->addAction(qt::toQString(caption)), std::move(onClick));
}

bool MainMenu::trigger(const std::string& caption) {
    const QString text = qt::toQString(caption);
    for (QAction* action : bar_->findChildren<QAction*>()) {
        // Drop-down titles are actions too, so those that own a menu are skipped.
        if (!action->isSeparator() && action->menu() == nullptr && action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace toolkit
