#include "toolkit/controls/Form.h"

#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/QtColour.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>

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

    void closeEvent(QCloseEvent* event) override {
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && form_.endsProgramOnClose_) {
            QCoreApplication::quit();
        }
    }

private:
    Form& form_;
};

Form::Form() : Control(new Window(*this)) {
    window_ = static_cast<Window*>(widget());
    client_ = new QWidget(window_);
    window_->setCentralWidget(client_);
}

Form::~Form() {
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
    const int menuHeight = menu_ ? window_->menuBar()->sizeHint().height() : 0;
    window_->resize(width, height + menuHeight);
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
    QFont font = makeQFont(Font{face, 8, Colour{}}, ScreenDotsPerInch);
    font.setPixelSize(pixelSize);
    window_->setFont(font);
}

MainMenu& Form::menu() {
    if (!menu_) {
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
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
}

void Form::setEndsProgramOnClose(bool ends) {
    endsProgramOnClose_ = ends;
}

void Form::show() {
    if (centredOnFirstShow_ && !shownBefore_) {
        // Creating the native window first lets the window system tell the frame's size,
        // where it can before the window is mapped.
        window_->winId();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const int left = area.left() + (area.width() - outerWidth()) / 2;
            const int top = area.top() + (area.height() - outerHeight()) / 2;
            window_->move(std::max(left, 0), std::max(top, 0));
        }
    }
    shownBefore_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Form::hide() {
    window_->hide();
}

void Form::close() {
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
