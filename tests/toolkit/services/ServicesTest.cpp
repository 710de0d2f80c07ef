/*
 * Checks that an exception thrown in an event handler ends as an error message and the program
 * goes on, whether the handler is run by dispatch itself, a button or a menu entry.
 * CapturedMessages takes the place of the message boxes: while one exists, what would be shown
 * lands in its fields, so it is created before the first message can appear. The menu tests also
 * fix how captions and paths find an entry, and the cursor test that the wait cursor goes away
 * however a scope is left.
 */
#include "toolkit/controls/MainMenu.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/services/BusyCursor.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/Messages.h"

#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

using toolkit::CapturedMessages;
using toolkit::dispatch;

TEST(DispatchTest, ShowsWhatEscapesAHandlerAndGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> handler;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"file system error",
         [] { throw std::system_error(ENOENT, std::generic_category(), "brcow.an"); },
         {"brcow.an: No such file or directory"}},
        {"other standard exception",
         [] { throw std::runtime_error("wedges.txt: cut short"); },
         {"wedges.txt: cut short"}},
        {"exception of no standard type", [] { throw 42; }, {"An unknown error occurred"}},
        {"handler that ends normally", [] {}, {}},
        {"no handler", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedMessages messages;
        bool wentOn = false;
        dispatch(c.handler);
        // A second call shows that the first left dispatch usable; had the exception escaped, the
        // test would have ended before this line.
        dispatch([&] { wentOn = true; });
        EXPECT_EQ(messages.errors, c.errors);
        EXPECT_TRUE(messages.warnings.empty());
        EXPECT_TRUE(wentOn);
    }
}

TEST(DispatchTest, ControlEventsGoThroughIt) {
    CapturedMessages messages;
    QWidget window;
    toolkit::PushButton button(&window);
    button.onClick = [] { throw std::system_error(ENOENT, std::generic_category(), "ano.out"); };
    // click() emits its signal synchronously, so the handler has thrown and its error is recorded
    // before the next statement runs.
    static_cast<QPushButton*>(button.widget())->click();

    toolkit::MainMenu menu(new QMenuBar(&window));
    int quits = 0;
    menu.addMenu("&Results").addItem("&Print the diagram", [] {
        throw std::runtime_error("no printer");
    });
    menu.addCommand("&Quit", [&] { ++quits; });
    // trigger finds an entry by its exact caption, ampersand included, also inside a menu, and
    // returns true even though this handler throws. "Quit" without the ampersand finds nothing, so
    // quits ends at 1.
    EXPECT_TRUE(menu.trigger("&Print the diagram"));
    EXPECT_TRUE(menu.trigger("&Quit"));
    EXPECT_FALSE(menu.trigger("Quit"));

    EXPECT_EQ(messages.errors,
              (std::vector<std::string>{"ano.out: No such file or directory", "no printer"}));
    EXPECT_EQ(quits, 1);
}

TEST(MainMenuTest, CheckMarksAreTheProgramsAndPathsReachSubmenus) {
    CapturedMessages messages;
    QWidget window;
    toolkit::MainMenu menu(new QMenuBar(&window));
    toolkit::Menu& sets = menu.addMenu("&Data set");
    // Two entries share the caption "&Henke", so the word each handler records tells which of them
    // a path reached.
    std::vector<std::string> chosen;
    toolkit::MenuItem& henke = sets.addCheckableItem("&Henke", [&] { chosen.push_back("set"); });
    toolkit::Menu& compare = sets.addSubmenu("Compare &with");
    compare.addItem("&Henke", [&] { chosen.push_back("compare"); });

    // Choosing a checkable entry runs its handler; only the program moves the mark.
    EXPECT_TRUE(menu.triggerPath({"&Data set", "&Henke"}));
    EXPECT_FALSE(henke.checked());
    henke.setChecked(true);
    EXPECT_TRUE(menu.triggerPath({"&Data set", "&Henke"}));
    EXPECT_TRUE(henke.checked());

    struct Case {
        const char* name;
        std::vector<std::string> path;
        bool found;
    };
    const Case cases[] = {
        {"submenu entry", {"&Data set", "Compare &with", "&Henke"}, true},
        {"a submenu is no entry", {"&Data set", "Compare &with"}, false},
        {"unknown caption", {"&Data set", "Henke"}, false},
        {"path past an entry", {"&Data set", "&Henke", "&Henke"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menu.triggerPath(c.path), c.found);
    }
    // Disabling has to come after the table, whose first case needs the submenu enabled; from here
    // on even the enabled entry inside it cannot be reached.
    compare.entry().setEnabled(false);
    EXPECT_FALSE(menu.triggerPath({"&Data set", "Compare &with", "&Henke"})) << "disabled submenu";
    henke.setEnabled(false);
    EXPECT_FALSE(menu.triggerPath({"&Data set", "&Henke"})) << "disabled entry";
    // Two choices of the checkable entry and the one path of the table that is found give these
    // three records; the refused paths ran no handler.
    EXPECT_EQ(chosen, (std::vector<std::string>{"set", "set", "compare"}));
    EXPECT_TRUE(messages.errors.empty());
}

TEST(MessagesTest, CaptureKeepsTheOrderAndRestoresTheSinkBefore) {
    CapturedMessages outer;
    {
        CapturedMessages inner;
        toolkit::beep();
        toolkit::showWarning("No selected element!");
        EXPECT_FALSE(toolkit::askYesNo("Replace?")) << "no unless told otherwise";
        inner.questionAnswer = true;
        EXPECT_TRUE(toolkit::askYesNo("Replace?"));
        EXPECT_EQ(inner.log,
                  (std::vector<std::string>{"beep", "warning: No selected element!",
                                            "question: Replace?", "question: Replace?"}));
    }
    // inner is gone here, so the warning reaches outer, which saw neither the beep nor the warning
    // sent while inner was in place.
    toolkit::showWarning("Lambda error!");
    EXPECT_EQ(outer.warnings, std::vector<std::string>{"Lambda error!"});
    EXPECT_EQ(outer.beeps, 0);
}

bool waitCursorShown() {
    // Qt returns null when its stack of override cursors is empty, so the null checks below prove
    // that the nested cursor was taken off as well as the first.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(BusyCursorTest, RestoresThePointerHoweverTheWorkEnds) {
    const auto workThatReturnsEarly = [](bool early) {
        toolkit::BusyCursor busy;
        EXPECT_TRUE(waitCursorShown());
        if (early) {
            return;
        }
        toolkit::BusyCursor nested;
        EXPECT_TRUE(waitCursorShown());
    };
    workThatReturnsEarly(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    workThatReturnsEarly(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    CapturedMessages messages;
    // The exception unwinds the handler, destroying busy, before dispatch turns it into the one
    // recorded error.
    dispatch([] {
        toolkit::BusyCursor busy;
        throw std::runtime_error("sasaki.an: cut short");
    });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(messages.errors.size(), 1u);
}

} // namespace
