// Every text of the three windows fits the room its control gives it, in the face that stands
// in for the windows' font.
#include "tests/app/AppFixture.h"
#include "tests/app/TextAreas.h"

#include <QApplication>

namespace vortela::test {
namespace {

class TextFitTest : public AppTest {};

TEST_F(TextFitTest, EveryTextFitsItsControl) {
    startShown();
    // The panels that appear with the first drawing, laid out as they will be.
    mainWindow().queryPanel.setVisible(true);
    mainWindow().helpBar.setVisible(true);
    program->aboutWindow.window.show();
    QApplication::processEvents();

    const std::vector<TextArea> areas = windowTexts(*program);
    ASSERT_GT(areas.size(), 100U);
    for (const TextArea& area : areas) {
        SCOPED_TRACE(area.where + ": \"" + area.text + "\" in " +
                     area.font.family().toStdString());
        EXPECT_LE(textWidthIn(area.font, area.text), area.width);
        if (area.lineNumber > 0) {
            EXPECT_LE(lineBottomIn(area.font, area), area.heightRoom) << "the line's bottom";
        }
    }
}

} // namespace
} // namespace vortela::test
