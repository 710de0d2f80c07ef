/*
 * Wraps a QMainWindow whose central widget is the client area that the form's controls live in. Qt
 * events enter through Window, which also filters the client's resize events, and leave through
 * dispatch as onActivate, onResize and onClose. Callers give sizes of the client area, so the menu
 * bar's height is added wherever the window itself is sized. fitToScreen is the step shared by
 * setResizable, restoreGeometry and show, and it does nothing until setResizable was called.
 * Geometry restored before the first show takes the place of centring.
 */
#include "toolkit/controls/Form.h"

#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/QtColour.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace toolkit {

class Form::Window : public QMainWindow {
public:
    explicit Window(Form& form) : form_(form) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            form_.activated();
        }
        return QMainWindow::event(event);
    }

    // The client area's own resizes, which follow the window's.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            form_.resized();
        }
        return QMainWindow::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent* event) override {
        dispatch([this] {
            if (form_.onClose) {
                form_.onClose();
            }
        });
        QMainWindow::closeEvent(event);
        // The base handler has settled by now whether the close goes through, so a refused close
        // does not end the program.
        if (event->isAccepted() && form_.endsProgramOnClose_) {
            QCoreApplication::quit();
        }
    }

private:
    Form& form_;
};

// Window gets its reference before the form's own members are initialised, so its constructor may
// store the reference but not use it.
Form::Form() : Control(new Window(*this)) {
    window_ = static_cast<Window*>(widget());
    client_ = new QWidget(window_);
    window_->setCentralWidget(client_);
    client_->installEventFilter(window_);
}

Form::~Form() {
    // Done while the callbacks and size fields still exist, since Window reaches them through its
    // reference to the form. menu_ is destroyed later and then points to a bar that is gone, which
    // does no harm because its destructor leaves the bar alone.
    deleteWidget();
}

QWidget* Form::client() const {
    return client_;
}

void Form::setCaption(const std::string& caption) {
    window_->setWindowTitle(qt::toQString(caption));
}

std::string Form::caption() const {
    return qt::toStdString(window_->windowTitle());
}

void Form::setClientSize(int width, int height) {
    // The size hint serves even before the bar was laid out. With a hint of 22, a client area of
    // 400 by 300 needs a window of 400 by 322.
    const int menuHeight = menu_ ? window_->menuBar()->sizeHint().height() : 0;
    window_->resize(width, height + menuHeight);
    // The layout of a hidden window may not run until it is shown; sizing the client directly lets
    // clientWidth() and clientHeight() give the new size at once.
    client_->resize(width, height);
}

int Form::clientWidth() const {
    return client_->width();
}

int Form::clientHeight() const {
    return client_->height();
}

int Form::outerWidth() const {
    return window_->frameGeometry().width();
}

int Form::outerHeight() const {
    return window_->frameGeometry().height();
}

void Form::setColour(Colour colour) {
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, qt::toQColor(colour));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
}

void Form::setDefaultFont(const std::string& face, int pixelSize) {
    // The 8 points are a passing value, replaced by the pixel size on the next line.
    QFont font = makeQFont(Font{face, 8, Colour{}}, ScreenDotsPerInch, TextRendering::Smooth);
    font.setPixelSize(pixelSize);
    window_->setFont(font);
}

MainMenu& Form::menu() {
    if (!menu_) {
        // Read before menuBar() creates the bar, which takes its height from the client area.
        // menu_ has to be set before setClientSize, which adds the bar's height only when there is
        // a menu.
        const QSize client = client_->size();
        menu_ = std::make_unique<MainMenu>(window_->menuBar());
        setClientSize(client.width(), client.height());
    }
    return *menu_;
}

void Form::setCentredOnFirstShow(bool centred) {
    centredOnFirstShow_ = centred;
}

void Form::setStayOnTop(bool stayOnTop) {
    // Qt hides a visible window when its flags change, hence the rule to set this before the first
    // show.
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
}

void Form::setClosesOnEscape(bool closes) {
    // The shortcut is made at most once and afterwards only switched on or off; switching off
    // before it exists does nothing.
    if (closes && escapeShortcut_ == nullptr) {
        escapeShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
        QObject::connect(escapeShortcut_, &QShortcut::activated, window_,
                         [this] { dispatch([this] { close(); }); });
    }
    if (escapeShortcut_ != nullptr) {
        escapeShortcut_->setEnabled(closes);
    }
}

void Form::setEndsProgramOnClose(bool ends) {
    endsProgramOnClose_ = ends;
}

void Form::setResizable(int minimumWidth, int minimumHeight) {
    minimumClientWidth_ = minimumWidth;
    minimumClientHeight_ = minimumHeight;
    // The client area fills the window; its controls keep the places the program gives them.
    client_->setMinimumSize(0, 0);
    // Limits set earlier are lifted first, and resizable_ must be true before the call, or
    // fitToScreen would return at once.
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resizable_ = true;
    fitToScreen();
}

// Lowers the wanted minimum to what the screen's free area holds, shrinks a window that is too
// large and moves a visible one back inside. For a minimum client of 800 by 600, a menu of 22, a
// free area of 1024 by 600 and a frame adding 2 by 30, the window's minimum is 800 by min(622,
// 570) = 570.
void Form::fitToScreen() {
    if (!resizable_) {
        return;
    }
    const int menuHeight = menu_ ? window_->menuBar()->sizeHint().height() : 0;
    int width = minimumClientWidth_;
    int height = minimumClientHeight_ + menuHeight;
    const QScreen* screen = window_->screen();
    if (screen != nullptr) {
        // The frame's own share, where the window system told it.
        const int frameWidth = std::max(outerWidth() - window_->width(), 0);
        const int frameHeight = std::max(outerHeight() - window_->height(), 0);
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width() - frameWidth);
        height = std::min(height, area.height() - frameHeight);
        if (window_->width() > area.width() - frameWidth ||
            window_->height() > area.height() - frameHeight) {
            window_->resize(std::min(window_->width(), area.width() - frameWidth),
                            std::min(window_->height(), area.height() - frameHeight));
        }
        // A window reaching past the free area's right or bottom moves back into it.
        if (window_->isVisible()) {
            const QRect frame = window_->frameGeometry();
            // QRect's right() is the last pixel inside, hence the + 1. In an area from 0 to 1919,
            // a frame 800 wide at 1500 moves to 1919 - 800 + 1 = 1120. A frame wider than the area
            // ends up at its left edge, as the outer max wins.
            const int left =
                std::max(std::min(frame.left(), area.right() - frame.width() + 1), area.left());
            const int top =
                std::max(std::min(frame.top(), area.bottom() - frame.height() + 1), area.top());
            if (left != frame.left() || top != frame.top()) {
                window_->move(left, top);
            }
        }
    }
    // A tiny free area less the frame, or a minimum of 0, could otherwise give a size below 1.
    window_->setMinimumSize(std::max(width, 1), std::max(height, 1));
}

void Form::resized() {
    // Repeated events for an unchanged size are dropped; the first one passes because the last
    // size starts at -1 by -1.
    if (client_->width() == lastClientWidth_ && client_->height() == lastClientHeight_) {
        return;
    }
    // Recorded before the handler is dispatched, so a resize made inside onResize is compared with
    // the new size.
    lastClientWidth_ = client_->width();
    lastClientHeight_ = client_->height();
    dispatch([this] {
        if (onResize) {
            onResize();
        }
    });
}

std::string Form::geometry() const {
    return window_->saveGeometry().toBase64().toStdString();
}

bool Form::restoreGeometry(const std::string& geometry) {
    // With this option a text that is not valid Base64 decodes to nothing and is refused below,
    // instead of having its bad characters skipped.
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(geometry),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (bytes.isEmpty() || !window_->restoreGeometry(bytes)) {
        return false;
    }
    geometryRestored_ = true;
    // The kept geometry may come from a larger screen.
    fitToScreen();
    return true;
}

void Form::show() {
    if (!shownBefore_) {
        window_->winId();
        // Fitted before centring, so that the centre is worked out from the final size.
        fitToScreen();
    }
    if (centredOnFirstShow_ && !shownBefore_ && !geometryRestored_) {
        // Creating the native window first lets the window system tell the frame's size,
        // where it can before the window is mapped.
        window_->winId();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The whole screen, not just the free area that fitToScreen uses. On a screen of 1920
            // by 1080 at 0, 0, an outer size of 800 by 600 goes to 560, 240.
            const QRect area = screen->geometry();
            const int left = area.left() + (area.width() - outerWidth()) / 2;
            const int top = area.top() + (area.height() - outerHeight()) / 2;
            window_->move(std::max(left, 0), std::max(top, 0));
        }
    }
    shownBefore_ = true;
    window_->show();
    if (resizable_) {
        // The frame's size is known once the window shows: the whole window must fit.
        fitToScreen();
    }
    window_->raise();
    window_->activateWindow();
}

namespace {

// Ends a modal loop when the window it watches is hidden; a minimised window is not.
class HiddenWatch : public QObject {
public:
    explicit HiddenWatch(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden()) {
            loop_.quit();
        }
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

void Form::showModal() {
    // Qt applies a change of modality only to a hidden window, so one already showing is hidden
    // and shown again.
    window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HiddenWatch watch(loop);
    window_->installEventFilter(&watch);
    show();
    // A handler run during show() may already have closed the window. The watch's quit() would
    // then have come before exec(), where it has no effect, and the loop would wait for a hide
    // that is past.
    if (!window_->isHidden()) {
        loop.exec();
    }
    window_->removeEventFilter(&watch);
    window_->setWindowModality(Qt::NonModal);
}

void Form::hide() {
    window_->hide();
}

void Form::close() {
    // Goes through closeEvent, so onClose and the ending of the program apply; hide() passes both
    // by.
    window_->close();
}

void Form::activated() {
    dispatch([this] {
        if (onActivate) {
            onActivate();
        }
    });
}

} // namespace toolkit
