// The menu commands and the secondary windows: the results file, About, Differences, the
// image save and the prints.
#include "tests/app/AppFixture.h"

#include "output/PrintedDiagram.h"
#include "plot/Palette.h"
#include "toolkit/services/ExternalProgram.h"
#include "toolkit/services/FileDialogs.h"

#include <QApplication>

#include <cctype>
#include <functional>
#include <optional>

namespace vortela::test {
namespace {

constexpr int Pb = 82;

struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;
};

/// Records the programs the window starts; `starts` says whether a start succeeds.
class EditorStarts {
public:
    // The callback keeps a pointer to this object, so the recorder must stay where it was built
    // for as long as the override lives.
    explicit EditorStarts(bool starts)
        : override_([this, starts](const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory,
                                   const std::function<void()>& onFailure) {
              // The start is recorded before its outcome is decided, so a failing start is listed
              // too.
              started.push_back({program, arguments, workingDirectory});
              if (!starts) {
                  // The failure is reported while the start is still running, so a test can check
                  // the warning as soon as the menu command returns.
                  onFailure();
              }
          }) {}

    // Declared before override_, so the list exists before the callback is installed and is
    // destroyed after the override.
    std::vector<StartedProgram> started;

private:
    toolkit::ProgramStarterOverride override_;
};

// Counts occurrences of the ending, not lines: a last line without an ending is not counted, so
// "a\r\nb" gives 1. The ending must not be empty, because the search moves on by its length.
int countLines(const std::string& text, const std::string& ending) {
    int count = 0;
    for (std::size_t at = text.find(ending); at != std::string::npos;
         at = text.find(ending, at + ending.size())) {
        ++count;
    }
    return count;
}

using ResultsFileTest = AppTest;

TEST_F(ResultsFileTest, NothingSelectedBeepsAndWarns) {
    startShown();
    // The recorder is installed although no start is expected, so that the empty list at the end
    // proves something.
    EditorStarts editor(true);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    EXPECT_EQ(messages.log, (std::vector<std::string>{"beep", "warning: No selected element!"}));
    EXPECT_FALSE(fs::exists(dir / "ano.out"));
    EXPECT_TRUE(editor.started.empty());
}

TEST_F(ResultsFileTest, WritesTheLoadedCurvesAndOpensTheEditorOnThem) {
    startShown();
    // The elements must be drawn as well as selected, since the file is written from the loaded
    // curves.
    selectAndDraw({Fe});
    EditorStarts editor(true);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    EXPECT_TRUE(messages.log.empty());
    const std::string text = readFile(dir / "ano.out");
    // The file opens with a blank line, the title, a second blank line and the column heads, which
    // makes four line endings before the first point.
    const std::string header = "\r\nAnomalous scattering factor for Fe (Sasaki)\r\n\r\n"
                               "    Ev       f'      f\"  \r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    // One line per point follows the four of the header, so a curve of 100 points gives 104. A
    // missing or additional line anywhere changes the sum.
    EXPECT_EQ(countLines(text, "\r\n"), 4 + state().Curves.slot(1).PointCount);
    ASSERT_EQ(editor.started.size(), 1u);
    EXPECT_EQ(editor.started[0].program, "xdg-open");
    // The argument is the bare file name, so it leads to the results only together with the
    // working directory checked next.
    EXPECT_EQ(editor.started[0].arguments, std::vector<std::string>{"ano.out"});
    EXPECT_EQ(fs::path(editor.started[0].workingDirectory), dir);
}

TEST_F(ResultsFileTest, AnEditorThatDoesNotStartIsReportedWithTheFilesPath) {
    startShown();
    selectAndDraw({Fe});
    EditorStarts editor(false);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    // The warning is already there without any waiting, because this recorder fails inside the
    // start itself.
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_NE(messages.warnings[0].find(fs::absolute(dir / "ano.out").string()), std::string::npos)
        << messages.warnings[0];
    // The results are written before the editor is started, so they survive its failure and the
    // path in the warning leads to a real file.
    EXPECT_TRUE(fs::exists(dir / "ano.out"));
}

TEST_F(ResultsFileTest, AFileThatCannotBeWrittenGoesToTheErrorReport) {
    startShown();
    selectAndDraw({Fe});
    // A directory that already has the file's name makes the write fail whatever the user's
    // permissions are.
    fs::create_directory(dir / "ano.out");
    EditorStarts editor(true);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    ASSERT_EQ(messages.errors.size(), 1u);
    const std::string expectedEnd = "ano.out: Is a directory";
    // The end alone is compared, as the front of the message may hold the path of the test's
    // directory.
    EXPECT_TRUE(messages.errors[0].ends_with(expectedEnd)) << messages.errors[0];
    EXPECT_TRUE(editor.started.empty());
    EXPECT_TRUE(fs::is_directory(dir / "ano.out"));
    // Counts the directory's entries: a temporary file moved or written into it would make the
    // distance 1.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ano.out"), fs::directory_iterator()), 0)
        << "nothing left inside";
}

// The opener starts, finds no program for the file and ends with status 4, as xdg-open does:
// the window goes on at once, and one warning then says where the results are.
TEST_F(ResultsFileTest, AnOpenerThatFailsAfterStartingIsReportedWithTheFilesPath) {
    startShown();
    selectAndDraw({Fe});
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    // The pause lets the menu command return before the script ends, which separates a failure
    // after the start from a failure to start.
    writeFile(bin / "xdg-open", "#!/bin/sh\nsleep 0.2\nexit 4\n");
    // The script needs the execute permission to be started by name.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // The stub's folder goes first so that it is found ahead of an installed xdg-open. The old
    // value stays behind it because the script itself looks up sleep there.
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    // The environment belongs to the whole process, so the old value is put back before the
    // waiting begins and before other tests run.
    qputenv("PATH", path);
    EXPECT_TRUE(messages.warnings.empty()) << "nothing is waited for";
    // Waiting this way keeps the event loop running, which the late report needs to arrive. The 10
    // seconds are a ceiling: the wait ends with the first warning.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.warnings.empty(); }, 10000));
    // A further 100 ms gives a second warning time to show up, which the comparison with a
    // one-entry list would then catch.
    QTest::qWait(100);
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"No text editor could be started; the results are in " +
                                       fs::absolute(dir / "ano.out").string() + "."});
}

// No block may carry the name of an element whose values it does not hold: a selection other
// than the one drawn is told to press Draw, and neither the file nor the query changes.
TEST_F(ResultsFileTest, ASelectionThatIsNotDrawnWritesNothing) {
    const std::string drawFirst = "Press \"Draw\" to load the selected elements first.";
    startShown();
    EditorStarts editor(true);
    // Selected but not drawn, so no values have been loaded for Fe yet.
    clickElement(Fe);
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    EXPECT_EQ(messages.warnings, std::vector<std::string>{drawFirst}) << "before any Draw";

    // Fe is drawn, then Fe with Pb, then Fe alone after the right click takes Pb away. Cu then
    // joins undrawn in second place, where Pb was before: the case in which Cu's name could meet
    // Pb's values.
    click(mainWindow().drawButton);
    clickElements({Pb});
    click(mainWindow().drawButton);
    clickElement(Pb, Qt::RightButton);
    click(mainWindow().drawButton);
    clickElement(Cu);
    messages.warnings.clear();
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    EXPECT_EQ(messages.warnings, std::vector<std::string>{drawFirst}) << "Cu added, not drawn";
    EXPECT_FALSE(fs::exists(dir / "ano.out"));
    EXPECT_TRUE(editor.started.empty());

    // The energy query reads the same loaded curves, so it must refuse the same selection with the
    // same words.
    messages.warnings.clear();
    typeAndEnter(mainWindow().energyBox, "8000");
    EXPECT_EQ(messages.warnings, std::vector<std::string>{drawFirst});
    EXPECT_EQ(mainWindow().wavelengthBox.text(), "");
    // Five empty strings: the first result row of the query grid has stayed blank.
    EXPECT_EQ(gridRow(mainWindow().queryGrid, 1), std::vector<std::string>(5));

    // Drawing brings the loaded curves in line with the selection, and the command refused above
    // now goes through.
    click(mainWindow().drawButton);
    messages.warnings.clear();
    ASSERT_TRUE(triggerMenu("&Edit the results file"));
    EXPECT_TRUE(messages.warnings.empty());
    const std::string text = readFile(dir / "ano.out");
    EXPECT_NE(text.find("Anomalous scattering factor for Cu (Sasaki)"), std::string::npos);
    // Pb's values were loaded earlier in this test, so its absence shows that nothing of that
    // drawing has been carried over.
    EXPECT_EQ(text.find("Pb"), std::string::npos);
    // The recorder has been in place since the start of the test, so a count of one also confirms
    // that the refused attempts started nothing.
    EXPECT_EQ(editor.started.size(), 1u);
}

using AboutTest = AppTest;

TEST_F(AboutTest, OpensBesideTheMainWindowAndClosesWithOk) {
    startShown();
    AboutWindow& about = program->aboutWindow;
    EXPECT_FALSE(about.window.visible());
    ASSERT_TRUE(triggerMenu("&About"));
    EXPECT_TRUE(about.window.visible());
    EXPECT_EQ(about.window.caption(), "About VORTELA");
    // No modal widget means that the window does not block the main one, which the click on Fe
    // below relies on.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The blanks are part of the compared text. The version comes from the build's macro, so a new
    // version needs no change here.
    EXPECT_EQ(about.aboutMemo.lines(),
              (std::vector<std::string>{std::string(28, ' ') + "VORTELA " + VORTELA_VERSION, "",
                                        "Program to display the anomalous scattering factors",
                                        "                         according to DABAX",
                                        " (Data Base for X-Rays Project, ILL Grenoble, France) ",
                                        "     Henke, Gullikson and Davis (CXRO, 1993),",
                                        "         Chantler (NIST FFAST, 1995 and 2000)",
                                        "  and Cromer and Liberman (1981), computed by gemmi"}));
    // The main window stays usable meanwhile.
    clickElement(Fe);
    EXPECT_EQ(state().selection.SelectionCount, 1);

    QTest::mouseClick(about.okButton.widget(), Qt::LeftButton);
    EXPECT_FALSE(about.window.visible());
    EXPECT_TRUE(mainWindow().window.visible());

    // Enter and Escape close it as well.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
        ASSERT_TRUE(triggerMenu("&About"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.window.widget()));
        // The key goes to the memo and not to the window, so closing has to work while a child
        // widget receives the keys.
        QTest::keyClick(about.aboutMemo.widget(), key);
        EXPECT_FALSE(about.window.visible());
    }
}

using DifferencesTest = AppTest;

TEST_F(DifferencesTest, TwoElementsOpenTheWindowAndANewDrawingClosesIt) {
    startShown();
    selectAndDraw({Fe, Cu});
    DifferencesWindow& differences = program->differencesWindow;
    click(mainWindow().displayDifferencesButton);
    ASSERT_TRUE(differences.window.visible());
    EXPECT_EQ(differences.window.caption(), "Vortela. Differences");
    // Its activation computes and draws the differences.
    ASSERT_TRUE(QTest::qWaitForWindowActive(differences.window.widget()));
    const QImage image = differences.differencesImage.picture();
    // Counting pixels of the two curve colours shows that both curves are drawn without tying the
    // test to an exact picture.
    EXPECT_GT(countColour(image, palette::DifferenceF1Green), 500);
    EXPECT_GT(countColour(image, palette::DifferenceF2Maroon), 500);
    EXPECT_EQ(differences.window.left(), mainWindow().window.left());
    EXPECT_TRUE(messages.log.empty());

    // The window shows the differences of the previous drawing, so drawing again hides it, even
    // with the selection unchanged.
    click(mainWindow().drawButton);
    EXPECT_FALSE(differences.window.visible());
}

TEST_F(DifferencesTest, TheButtonDoesNothingOnceOneElementIsLeft) {
    startShown();
    selectAndDraw({Fe, Cu});
    // Cu leaves the selection but the diagram is not redrawn, so the button is still there and its
    // handler has to notice that a pair is missing.
    clickElement(Cu, Qt::RightButton);
    // The button stays until the diagram is drawn again.
    click(mainWindow().displayDifferencesButton);
    EXPECT_FALSE(program->differencesWindow.window.visible());
    // Unlike the results file with nothing selected, this case gives neither a beep nor a warning.
    EXPECT_TRUE(messages.log.empty());
}

/// Answers the save-picture dialog with a name, or cancels it, and counts its openings.
class SaveDialog {
public:
    explicit SaveDialog(std::optional<std::string> answer)
        : override_([this, answer](const std::vector<toolkit::FileFilter>&) {
              // Counted before the answer is returned, so a cancelled dialog counts as an opening
              // too.
              ++opened;
              return answer;
          }) {}
    int opened = 0;

private:
    toolkit::SavePictureDialogOverride override_;
};

using SaveImageTest = AppTest;

TEST_F(SaveImageTest, SavesThePictureShownInTheFormatTheNameAsksFor) {
    startShown();
    selectAndDraw({Fe});
    const QImage clean = mainWindow().diagramImage.picture();
    moveOnImage(400, 200); // leaves the readout's dotted line
    const QImage shown = mainWindow().diagramImage.picture();
    // Makes sure that the readout has changed the picture; otherwise the comparisons below could
    // not tell the picture on show from the clean diagram.
    ASSERT_NE(shown, clean);

    // The dialog returns the chosen path, and the file is expected at the written one. They differ
    // where the program has to add the extension.
    struct Case {
        const char* name;
        fs::path chosen;
        fs::path written;
        const char* format;
    };
    // A dot in the test directory's own path would turn the "no dot" case into a second
    // dotted-folder case.
    ASSERT_EQ(dir.string().find('.'), std::string::npos) << "the cases count the dots";
    // The extension has to be looked for in the file name alone: taking the last dot of
    // "fold.er/diagram" would find ".er" and leave the name without ".bmp".
    fs::create_directory(dir / "fold.er");
    const Case cases[] = {
        {"no dot", dir / "diagram", dir / "diagram.bmp", "BMP"},
        {"bmp name", dir / "other.bmp", dir / "other.bmp", "BMP"},
        {"png name", dir / "diagram.png", dir / "diagram.png", "PNG"},
        {"jpg name", dir / "diagram.jpg", dir / "diagram.jpg", "JPEG"},
        {"dot only in the folder", dir / "fold.er" / "diagram", dir / "fold.er" / "diagram.bmp",
         "BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDialog dialog(c.chosen.string());
        ASSERT_TRUE(triggerMenu("&Save the image (*.bmp)"));
        EXPECT_EQ(dialog.opened, 1);
        ASSERT_TRUE(fs::exists(c.written));
        const QImage saved(QString::fromStdString(c.written.string()), c.format);
        ASSERT_FALSE(saved.isNull());
        // JPEG is lossy, so only its size can be compared. For the others both images are brought
        // to one pixel format first, because QImage treats images of different formats as unequal.
        if (std::string(c.format) != "JPEG") {
            EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                      shown.convertToFormat(QImage::Format_RGB32));
        } else {
            EXPECT_EQ(saved.size(), shown.size());
        }
    }
    EXPECT_TRUE(messages.log.empty());

    // Formats Qt cannot write are refused by name, never written as bitmap bytes.
    for (const char* refused : {"diagram.emf", "diagram.gif"}) {
        SCOPED_TRACE(refused);
        messages.warnings.clear();
        SaveDialog dialog((dir / refused).string());
        ASSERT_TRUE(triggerMenu("&Save the image (*.bmp)"));
        ASSERT_EQ(messages.warnings.size(), 1u);
        // The warning has to name the refused file and, as checked next, offer a pattern that can
        // be written.
        EXPECT_NE(messages.warnings[0].find(refused), std::string::npos) << messages.warnings[0];
        EXPECT_NE(messages.warnings[0].find("*.png"), std::string::npos) << messages.warnings[0];
        EXPECT_FALSE(fs::exists(dir / refused));
    }
}

TEST_F(SaveImageTest, NothingSelectedOrACancelledDialogWritesNothing) {
    startShown();
    {
        // The enclosing block ends this override before the cancelling one further down is
        // installed.
        SaveDialog dialog((dir / "diagram.bmp").string());
        ASSERT_TRUE(triggerMenu("&Save the image (*.bmp)"));
        // The selection is checked before the dialog opens, so the user is not asked for a name in
        // vain.
        EXPECT_EQ(dialog.opened, 0);
        EXPECT_EQ(messages.log,
                  (std::vector<std::string>{"beep", "warning: No selected element!"}));
    }
    selectAndDraw({Fe});
    SaveDialog cancelled(std::nullopt);
    ASSERT_TRUE(triggerMenu("&Save the image (*.bmp)"));
    EXPECT_EQ(cancelled.opened, 1);
    // Counts the directory's entries, so a stray file under any name would show. The cast gives
    // the unsigned size the signed type of the distance.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(DataFiles.size()))
        << "only the data files";
}

// Counts the page objects of a PDF: "/Type /Page" (any blanks between) not followed by "s".
int pdfPageCount(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type"); at != std::string::npos;
         at = pdf.find("/Type", at + 1)) {
        // The 5 is the length of "/Type", and the blanks after it are skipped, so "/Type/Page" and
        // "/Type /Page" both count.
        std::size_t next = at + 5;
        // A PDF holds bytes above 127, which may be negative as char, and isspace is defined for
        // unsigned char values and EOF alone.
        while (next < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[next]))) {
            ++next;
        }
        // "/Type /Pages" is a node of the page tree and not a page, hence the look at the next
        // character. The position is at most the text's size here, so compare cannot throw, and a
        // match at the very end is not counted.
        if (pdf.compare(next, 5, "/Page") == 0 && next + 5 < pdf.size() && pdf[next + 5] != 's') {
            ++pages;
        }
    }
    return pages;
}

using PrintTest = AppTest;

TEST_F(PrintTest, PrintsTheDiagramOnOnePage) {
    startShown();
    selectAndDraw({Fe, Cu});
    const fs::path pdf = dir / "diagram.pdf";
    // Sending the printer's output to a file has to come before the menu command, which prints at
    // once.
    mainWindow().printer().setOutputFile(pdf.string());
    ASSERT_TRUE(triggerMenu("&Print the diagram"));
    EXPECT_TRUE(messages.log.empty());
    const std::string content = readFile(pdf);
    EXPECT_EQ(content.substr(0, 5), "%PDF-");
    EXPECT_EQ(pdfPageCount(content), 1);
}

TEST_F(PrintTest, AWindowOfOneEnergyIsNotPrinted) {
    std::string bytes;
    appendRecord(bytes, "FE", {{8000, -1.5f, 3.25f}});
    // The data file is replaced before the program starts, leaving Fe with a single point.
    writeFile(dir / "sasaki.an", bytes);
    startShown();
    selectAndDraw({Fe});
    // Checks the setup: the single point makes both ends of the energy range equal, which leaves
    // no width to draw across.
    ASSERT_EQ(state().Plot.EnergyMin, state().Plot.EnergyMax);
    const fs::path pdf = dir / "diagram.pdf";
    mainWindow().printer().setOutputFile(pdf.string());
    ASSERT_TRUE(triggerMenu("&Print the diagram"));
    EXPECT_EQ(messages.warnings, std::vector<std::string>{NothingToPrintWarning});
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintTest, NothingSelectedPrintsNothing) {
    startShown();
    const fs::path pdf = dir / "diagram.pdf";
    mainWindow().printer().setOutputFile(pdf.string());
    int setups = 0;
    toolkit::PrinterSetupOverride setup([&](QPrinter&) {
        ++setups;
        return true;
    });
    ASSERT_TRUE(triggerMenu("&Print the diagram"));
    EXPECT_EQ(messages.log, (std::vector<std::string>{"beep", "warning: No selected element!"}));
    ASSERT_TRUE(triggerMenu(PrintScreenCaption));
    EXPECT_EQ(setups, 0) << "the screen print is silent";
    // The two entries come from the diagram print; the screen print has added none.
    EXPECT_EQ(messages.log.size(), 2u);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintTest, PrintsTheWindowAfterTheSetupIsConfirmed) {
    startShown();
    selectAndDraw({Fe});
    const fs::path pdf = dir / "window.pdf";
    mainWindow().printer().setOutputFile(pdf.string());
    // The callback reads this flag by reference, so one override first cancels and then confirms.
    bool confirm = false;
    toolkit::PrinterSetupOverride setup([&](QPrinter&) { return confirm; });
    ASSERT_TRUE(triggerMenu(PrintScreenCaption));
    EXPECT_FALSE(fs::exists(pdf)) << "cancelled";
    confirm = true;
    ASSERT_TRUE(triggerMenu(PrintScreenCaption));
    EXPECT_EQ(pdfPageCount(readFile(pdf)), 1);
    EXPECT_TRUE(messages.log.empty());
}

} // namespace
} // namespace vortela::test
