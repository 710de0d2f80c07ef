#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace toolkit {

/// An entry of a menu whose check mark or availability the program changes.
class MenuItem {
public:
    explicit MenuItem(QAction* action);

    bool checked() const;
    void setChecked(bool checked);
    bool enabled() const;
    /// A disabled entry is greyed and cannot be chosen; a disabled submenu cannot be opened.
    void setEnabled(bool enabled);

private:
    QAction* action_;
};

/// A drop-down menu of a form's menu bar, or a submenu of one. Captions mark their access
/// letter with '&'.
class Menu {
public:
    explicit Menu(QMenu* menu);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    MenuItem& addItem(const std::string& caption, std::function<void()> onClick);
    /// Adds an entry that shows a check mark. The mark is the program's to set: choosing the
    /// entry runs onClick and leaves the mark as it was.
    MenuItem& addCheckableItem(const std::string& caption, std::function<void()> onClick);
    /// Adds an entry that opens a submenu.
    Menu& addSubmenu(const std::string& caption);
    void addSeparator();

    /// This menu's own entry in the menu that holds it (for a submenu).
    MenuItem& entry() { return entry_; }

private:
    QMenu* menu_;
    MenuItem entry_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<std::unique_ptr<Menu>> submenus_;
};

/// A form's menu bar: drop-down menus and commands placed directly on the bar. Each click
/// handler runs through Dispatch.
class MainMenu {
public:
    explicit MainMenu(QMenuBar* bar);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    /// Adds a drop-down menu at the right end of the bar.
    Menu& addMenu(const std::string& caption);
    /// Adds a command on the bar itself, which runs when clicked.
    void addCommand(const std::string& caption, std::function<void()> onClick);

    /// Runs the item or bar command with exactly this caption ('&' included) as a click
    /// would; false when there is none or it is disabled. For tests of the windows.
    bool trigger(const std::string& caption);
    /// Runs the item at the end of a path of captions from the bar ({"&Data set",
    /// "Compare &with", "&Henke"}) as choosing it would; false when there is none or it, or a
    /// menu on the way, is disabled.
    bool triggerPath(const std::vector<std::string>& path);

private:
    QMenuBar* bar_;
    std::vector<std::unique_ptr<Menu>> menus_;
};

} // namespace toolkit
