#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit {

/// What every control and form has: a Qt widget it owns, a place in pixels within its
/// parent (a form's client area or a panel) and a visibility of its own.
///
/// The widget is deleted with the control, or earlier with its Qt parent; either order is
/// safe. Controls are visible once constructed.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    /// The Qt widget, to parent other controls on or to drive in tests.
    QWidget* widget() const { return widget_; }

    void setBounds(int left, int top, int width, int height);
    void setPosition(int left, int top);
    void setSize(int width, int height);
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    int left() const;
    int top() const;
    int width() const;
    int height() const;

    /// The control's own visibility: true unless hidden, even while its window is hidden.
    bool visible() const;
    void setVisible(bool visible);

protected:
    explicit Control(QWidget* widget);
    /// Shows a child control's widget; the last step of each control's constructor, since
    /// showing may send it events that reach the finished control.
    void showWidget();
    /// Deletes the widget now; controls whose widget calls back into them do this first
    /// thing in their destructor, so no event reaches a half-destroyed control.
    void deleteWidget();

private:
    QPointer<QWidget> widget_;
};

} // namespace toolkit
