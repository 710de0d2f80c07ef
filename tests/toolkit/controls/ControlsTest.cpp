/*
 * Drives the toolkit's controls through simulated keys and mouse clicks on real Qt windows, and
 * checks their state and the calls their handlers receive. Handlers append to vectors, strings or
 * counters, so a test can compare the whole sequence of calls, including the ones that must not
 * happen. Key and focus tests wait until the window is active, because focus follows activation;
 * tests that only need the mouse wait for exposure. The access key test needs no window and works
 * on strings alone.
 */
#include "toolkit/controls/AccessKeys.h"
#include "toolkit/controls/EditBox.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ImageControl.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/controls/RadioGroup.h"
#include "toolkit/services/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using toolkit::MouseButton;

// The assertion is fatal only inside this helper: on a timeout it marks the test failed and
// returns, and the calling test goes on.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(AccessKeys, EachNameTakesItsFirstFreeLetter) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string taken;
        std::vector<std::string> captions;
    };
    // Names are served in order, each taking its first letter not yet given. In "ab", "ba", "ab"
    // the first takes a, the second b, and the third finds both gone and stays unmarked. With "WI"
    // taken, Width passes over W and i and marks d. In "R&D" with r taken, the literal ampersand
    // is doubled and then D gets its mark, which gives three in a row.
    const Case cases[] = {
        {"first letters free", {"Sasaki", "Henke"}, "", {"&Sasaki", "&Henke"}},
        {"a shared first letter moves on",
         {"Cromer-Liberman", "Chantler"},
         "",
         {"&Cromer-Liberman", "C&hantler"}},
        {"letters taken by other entries, any case", {"Width"}, "WI", {"Wi&dth"}},
        {"a name whose letters are all given", {"ab", "ba", "ab"}, "", {"&ab", "&ba", "ab"}},
        {"nothing left", {"a-a"}, "a", {"a-a"}},
        {"an ampersand shows as itself", {"R&D"}, "r", {"R&&&D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolkit::captionsWithAccessKeys(c.names, c.taken), c.captions);
    }
    // The key comes back in lower case. A doubled ampersand is text and not a mark, so "R&&D" has
    // no key and gives 0.
    EXPECT_EQ(toolkit::accessKeyOf("Print S&reen"), 'r');
    EXPECT_EQ(toolkit::accessKeyOf("R&&D"), 0);
}

TEST(FormTest, ShowsCentredTheFirstTimeAndReportsEachActivation) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* name;
        int clientWidth;
        int clientHeight;
        bool fitsOnScreen;
    };
    // The second size is derived from the actual screen, so it is too large on any display. Plain
    // centring would then give a negative position, at most (w - (w + 100)) / 2 = -50, and the
    // form must start at 0 instead.
    const Case cases[] = {
        {"smaller than the screen", 300, 200, true},
        {"larger than the screen", screen.width() + 100, screen.height() + 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Form form;
        form.menu().addCommand("&Quit", [] {});
        form.setClientSize(c.clientWidth, c.clientHeight);
        form.setCentredOnFirstShow(true);
        int activations = 0;
        form.onActivate = [&] { ++activations; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));

        // The client size has to come out as asked although the menu bar also takes room in the
        // window.
        EXPECT_EQ(form.clientWidth(), c.clientWidth);
        EXPECT_EQ(form.clientHeight(), c.clientHeight);
        EXPECT_GT(form.client()->y(), 0); // below the menu bar
        if (c.fitsOnScreen) {
            EXPECT_EQ(form.left(), (screen.width() - form.outerWidth()) / 2);
            EXPECT_EQ(form.top(), (screen.height() - form.outerHeight()) / 2);
        } else {
            EXPECT_EQ(form.left(), 0);
            EXPECT_EQ(form.top(), 0);
        }
        EXPECT_EQ(activations, 1);

        // Another window takes the activation first, so that showing the form again is a real
        // second activation and the count goes from 1 to 2.
        QWidget other;
        showActive(other);
        form.hide();
        // Centring belongs to the first show only. A position set while the form is hidden must
        // still hold after the second show.
        form.setPosition(5, 7);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
        EXPECT_EQ(activations, 2);
        EXPECT_EQ(form.left(), 5);
        EXPECT_EQ(form.top(), 7);
    }
}

class EditBoxTest : public ::testing::Test {
protected:
    EditBoxTest() {
        box.setBounds(10, 10, 60, 21);
        next.setGeometry(80, 10, 60, 21);
        // Notes the text of the box at the moment of each key, which is how the tests can tell
        // whether the handler runs before or after the character goes in.
        box.onKeyPress = [this](char key) {
            keys.push_back(key);
            textAtKey.push_back(box.text());
        };
        box.onExit = [this] { ++exits; };
    }

    // Members are destroyed in reverse order, so both child controls go before the window that is
    // their parent. The other way round, the window would delete children that it did not
    // allocate.
    toolkit::CapturedMessages messages;
    QWidget window;
    toolkit::EditBox box{&window};
    QLineEdit next{&window};
    std::string keys;
    std::vector<std::string> textAtKey;
    int exits = 0;
};

TEST_F(EditBoxTest, EveryTypedCharacterReachesTheHandlerAndTheBoxAlike) {
    showActive(window);
    box.widget()->setFocus();
    QTest::keyClicks(box.widget(), "1.5");
    // Return reaches the handler as a carriage return, but it adds nothing to the text and does
    // not count as leaving the box.
    QTest::keyClick(box.widget(), Qt::Key_Return);
    EXPECT_EQ(keys, std::string("1.5\r"));
    // The handler runs before the box takes the character.
    EXPECT_EQ(textAtKey, (std::vector<std::string>{"", "1", "1.", "1.5"}));
    EXPECT_EQ(box.text(), "1.5");
    EXPECT_EQ(exits, 0);
}

TEST_F(EditBoxTest, LeavingForAnotherControlCallsOnExitButAnotherWindowDoesNot) {
    showActive(window);
    box.widget()->setFocus();
    ASSERT_TRUE(box.widget()->hasFocus());

    // The box loses the keyboard focus here only because a different window becomes active, and
    // that must not count as an exit.
    QWidget dialog;
    dialog.resize(100, 50);
    showActive(dialog);
    EXPECT_EQ(exits, 0);
    dialog.hide();
    showActive(window);
    // The focus has to be back in the box, or the Tab below would not start from it.
    ASSERT_TRUE(box.widget()->hasFocus());

    // Tab moves the focus within the same window, so this is the one exit counted. The key itself
    // is not passed to onKeyPress.
    QTest::keyClick(box.widget(), Qt::Key_Tab);
    EXPECT_TRUE(next.hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(keys, std::string());
}

// The OK button of a window, as the message boxes have one: its glyph where the platform puts
// glyphs on dialog buttons, and Enter, the keypad's Enter and Escape press it.
TEST(PushButtonTest, AnOkButtonHasThePlatformsGlyphAndAnswersEnterAndEscape) {
    QWidget window;
    window.resize(200, 100);
    // This button only holds the focus, so the keys below arrive at a control other than OK and
    // must still press OK.
    toolkit::PushButton other(&window);
    other.setBounds(0, 0, 80, 25);
    toolkit::PushButton ok(&window);
    ok.setBounds(96, 36, 75, 25);
    int clicks = 0;
    ok.onClick = [&clicks] { ++clicks; };
    ok.makeOkButton();
    showActive(window);

    auto* button = static_cast<QPushButton*>(ok.widget());
    EXPECT_EQ(ok.caption(), "OK");
    // Whether dialog buttons carry icons depends on the style, so the test asks the style and
    // accepts either answer.
    const bool glyphs =
        button->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, button);
    EXPECT_EQ(button->icon().isNull(), !glyphs);
    if (glyphs) {
        // QIcon has no equality operator, so both icons are rendered at 16 pixels and the images
        // are compared.
        EXPECT_EQ(button->icon().pixmap(16).toImage(),
                  button->style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
    }
    other.widget()->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(other.widget(), key);
    }
    EXPECT_EQ(clicks, 3);
}

TEST(RadioGroupTest, AUserClickOnAnotherItemChangesItemIndexAndCallsOnClick) {
    QWidget window;
    toolkit::RadioGroup group(&window);
    group.setBounds(8, 8, 161, 60);
    group.setCaption("Select the author");
    group.setItems({"Brenann and Cowan data", "Sasaki data"});
    group.setItemIndex(1);
    std::vector<int> clicks;
    // Reads the index inside the handler, which shows that itemIndex has already changed when
    // onClick runs.
    group.onClick = [&] { clicks.push_back(group.itemIndex()); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Clicks inside the area the style treats as the button. The widget may be wider than its
    // circle and label, and a click at its own centre could then miss. The lookup relies on the
    // child buttons being in item order.
    const auto click = [&](int item) {
        auto* button = group.widget()->findChildren<QRadioButton*>().at(item);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect target =
            button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, target.center());
    };
    EXPECT_EQ(group.itemIndex(), 1);
    // From index 1, the first click moves to 0 and is reported, the second changes nothing, and
    // the third moves back to 1. The setItemIndex call then changes the index silently, so the
    // list is 0, 1 while the index ends at 0.
    click(0);
    click(0);
    click(1);
    group.setItemIndex(0);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    EXPECT_EQ(group.itemIndex(), 0);
}

TEST(ListBoxTest, ClicksSelectOneItemOrToggleSeveral) {
    QWidget window;
    toolkit::ListBox list(&window);
    list.setBounds(8, 8, 120, 100);
    list.setItems({"2 i0", "3 itrans", "4 ifluor"});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = static_cast<QListWidget*>(list.widget());
    // An item view receives its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates too.
    const auto click = [&](int item) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->item(item)).center());
    };

    EXPECT_EQ(list.items(), (std::vector<std::string>{"2 i0", "3 itrans", "4 ifluor"}));
    EXPECT_TRUE(list.selectedItems().empty());
    click(0);
    click(2);
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{2}));

    list.setMultipleSelection(true);
    // Item 2 is still selected from before the switch. Clicks on 0 and 1 add them, and the click
    // on 2 takes it out again, which leaves 0 and 1.
    click(0);
    click(1);
    click(2);
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{0, 1}));

    // Back to one item, the lowest stays; items outside the list are passed over.
    list.setMultipleSelection(false);
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{0}));
    // Only items 0 to 2 exist, so 7 is dropped. Of 2 and 1 the lower one is kept, as only one may
    // be selected.
    list.setSelectedItems({7, 2, 1});
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{1}));
    list.setItems({"a"});
    EXPECT_TRUE(list.selectedItems().empty());
}

TEST(FormTest, AModalFormHoldsTheCallerUntilItIsHiddenOrClosed) {
    struct Case {
        const char* name;
        void (toolkit::Form::*end)();
    };
    const Case cases[] = {{"hidden", &toolkit::Form::hide}, {"closed", &toolkit::Form::close}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Form form;
        form.setClientSize(200, 100);
        bool heldModal = false;
        // Queued before showModal, because that call does not return while the form is up. The
        // timer fires in the event loop running inside it, looks at the modal widget and ends the
        // form; without it the test would hang.
        QTimer::singleShot(0, [&] {
            heldModal = QApplication::activeModalWidget() == form.widget();
            (form.*c.end)();
        });
        form.showModal();
        EXPECT_TRUE(heldModal);
        EXPECT_FALSE(form.widget()->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// An image of 100 × 50 at (20, 10) in a window of 300 × 200.
class ImageControlTest : public ::testing::Test {
protected:
    using Event = std::tuple<std::string, MouseButton, int, int>;

    ImageControlTest() {
        window.resize(300, 200);
        image.setBounds(20, 10, 100, 50);
        image.onMouseDown = [this](MouseButton b, int x, int y) {
            events.emplace_back("down", b, x, y);
        };
        image.onMouseMove = [this](int x, int y) {
            // A move has no button. Left only fills the place, so that all events fit one tuple
            // type.
            events.emplace_back("move", MouseButton::Left, x, y);
        };
        image.onMouseUp = [this](MouseButton b, int x, int y) {
            events.emplace_back("up", b, x, y);
        };
        window.show();
        // A constructor cannot use the ASSERT macros, since they return from the function, so a
        // failed wait is recorded and the test continues.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Events are sent to the native window and not to the image, so Qt itself decides which widget
    // gets them. The handle exists only once the window has been created, which the show in the
    // constructor ensures.
    QWindow* handle() { return window.windowHandle(); }

    toolkit::CapturedMessages messages;
    QWidget window;
    toolkit::ImageControl image{&window};
    std::vector<Event> events;
};

TEST_F(ImageControlTest, HasABitmapOfItsOwnSize) {
    EXPECT_EQ(image.canvas().width(), 100);
    EXPECT_EQ(image.canvas().height(), 50);
    // The bitmap follows the bounds when they change.
    image.setBounds(0, 0, 80, 40);
    EXPECT_EQ(image.picture().size(), QSize(80, 40));
}

TEST_F(ImageControlTest, ReportsButtonsAndPositionsInImagePixels) {
    QTest::mouseMove(handle(), QPoint(25, 15));
    QTest::mousePress(handle(), Qt::RightButton, {}, QPoint(25, 15));
    QTest::mouseRelease(handle(), Qt::RightButton, {}, QPoint(25, 15));
    // The image starts at (20, 10), so window point (119, 59) is image pixel (99, 49), the last
    // one of 100 × 50.
    QTest::mouseMove(handle(), QPoint(119, 59));
    QTest::mousePress(handle(), Qt::MiddleButton, {}, QPoint(119, 59));
    QTest::mouseRelease(handle(), Qt::MiddleButton, {}, QPoint(119, 59));
    EXPECT_EQ(events, (std::vector<Event>{{"move", MouseButton::Left, 5, 5},
                                          {"down", MouseButton::Right, 5, 5},
                                          {"up", MouseButton::Right, 5, 5},
                                          {"move", MouseButton::Left, 99, 49},
                                          {"down", MouseButton::Middle, 99, 49},
                                          {"up", MouseButton::Middle, 99, 49}}));
}

TEST_F(ImageControlTest, APressCapturesTheMouseUntilTheRelease) {
    QTest::mouseMove(handle(), QPoint(30, 20));
    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(30, 20));
    // While the button is held, positions outside the image are reported unclamped: (250, 150)
    // becomes (230, 140), and (-30, 180) becomes (-50, 170).
    QTest::mouseMove(handle(), QPoint(250, 150));
    QTest::mouseMove(handle(), QPoint(-30, 180));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(-30, 180));
    // Back to normal: a move elsewhere in the window no longer reaches the image.
    QTest::mouseMove(handle(), QPoint(250, 150));
    EXPECT_EQ(events, (std::vector<Event>{{"move", MouseButton::Left, 10, 10},
                                          {"down", MouseButton::Left, 10, 10},
                                          {"move", MouseButton::Left, 230, 140},
                                          {"move", MouseButton::Left, -50, 170},
                                          {"up", MouseButton::Left, -50, 170}}));
}

} // namespace
