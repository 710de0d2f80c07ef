#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/Control.h"

#include <functional>
#include <memory>
#include <string>

class QShortcut;

namespace toolkit {

class MainMenu;

/// A top-level, non-modal window. Its controls are placed in pixels within its client area,
/// which lies below the menu bar when there is one. left() and top() are those of the outer
/// frame on the screen.
class Form : public Control {
public:
    Form();
    ~Form() override;

    /// The parent for the form's controls.
    QWidget* client() const;

    void setCaption(const std::string& caption);
    std::string caption() const;
    /// Sizes the window so that its client area is width by height pixels.
    void setClientSize(int width, int height);
    /// Lets the user resize the window, its client area never smaller than width by height
    /// pixels, nor than what the screen holds; onResize tells each new size.
    void setResizable(int minimumWidth, int minimumHeight);
    /// The window's size, place and state (maximised or not), as a text to keep.
    std::string geometry() const;
    /// Gives the window a size, place and state kept by geometry(); false, changing
    /// nothing, for a text that is none. A window given one is not centred on its first show.
    bool restoreGeometry(const std::string& geometry);
    int clientWidth() const;
    int clientHeight() const;
    /// Size of the whole window with its frame, as far as the window system tells it.
    int outerWidth() const;
    int outerHeight() const;
    void setColour(Colour colour);
    /// The font the form's controls take unless they set their own.
    void setDefaultFont(const std::string& face, int pixelSize);

    /// The menu bar, created on first use.
    MainMenu& menu();

    /// Centre the window on the screen the first time it is shown, with a left or top
    /// below 0 raised to 0.
    void setCentredOnFirstShow(bool centred);
    /// Keep the window above the program's other windows; set before the first show.
    void setStayOnTop(bool stayOnTop);
    /// The Escape key closes the window, as its close box would.
    void setClosesOnEscape(bool closes);
    /// Closing this window ends the program, with its other windows.
    void setEndsProgramOnClose(bool ends);

    /// Shows the window, brings it to the front and makes it the active window.
    void show();
    void hide();
    /// Shows the window as show() does, keeping the user from the program's other windows,
    /// and returns once it is hidden or closed.
    void showModal();
    /// Closes the window as its close box would: it is hidden, and the program ends if this
    /// is the program's main window.
    void close();

    /// Called each time the window becomes the active window.
    std::function<void()> onActivate;
    /// Called after the client area changed its size.
    std::function<void()> onResize;
    /// Called when the window is closed, before it is hidden.
    std::function<void()> onClose;

private:
    class Window;
    void activated();
    /// Tells onResize of a new client size.
    void resized();
    /// Makes a window larger than the screen's free area as large as it, client area first.
    void fitToScreen();

    Window* window_;
    QWidget* client_;
    std::unique_ptr<MainMenu> menu_;
    bool centredOnFirstShow_ = false;
    bool shownBefore_ = false;
    bool endsProgramOnClose_ = false;
    QShortcut* escapeShortcut_ = nullptr;
    bool resizable_ = false;
    bool geometryRestored_ = false;
    int minimumClientWidth_ = 0;
    int minimumClientHeight_ = 0;
    int lastClientWidth_ = -1;
    int lastClientHeight_ = -1;
};

} // namespace toolkit
