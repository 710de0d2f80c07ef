#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;

namespace toolkit {

/// A drop-down menu of a form's menu bar. Captions mark their access letter with '&'.
class Menu {
public:
    explicit Menu(QMenu* menu);

    void addItem(const std::string& caption, std::function<void()> onClick);
    void addSeparator();

private:
    QMenu* menu_;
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
    /// would; false when there is none. For tests of the windows.
    bool trigger(const std::string& caption);

private:
    QMenuBar* bar_;
    std::vector<std::unique_ptr<Menu>> menus_;
};

} // namespace toolkit
