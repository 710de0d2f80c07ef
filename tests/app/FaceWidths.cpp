// vortela-face-widths: measures every text of the windows in each candidate face at the
// windows' 11 pixels, with the renderer the toolkit draws with, and shows which texts overflow
// the room their control gives them. The face chosen for the windows is the one in which all
// fit; run it again when a face or a text changes.
//
//   vortela-face-widths [face...]      (default: the sans-serif faces our set-up installs)
//   vortela-face-widths --all          every text's width and room in the windows' face
#include "tests/app/TextAreas.h"
#include "toolkit/services/Messages.h"

#include <QApplication>
#include <QFontInfo>

#include <cstdio>

namespace {

// Whether the face asked for is the one found, not a fallback; some names carry their
// foundry ("Nimbus Sans [urw]").
bool installed(const QFont& font) {
    return QFontInfo(font).family().startsWith(font.family());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::vector<std::string> faces;
    bool listAll = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--all") {
            listAll = true;
        } else {
            faces.emplace_back(argv[i]);
        }
    }
    if (faces.empty()) {
        faces = {
            "DejaVu Sans", "DejaVu Sans Condensed", "Liberation Sans", "Liberation Sans Narrow",
            "Nimbus Sans", "Nimbus Sans Narrow",    "FreeSans"};
    }

    toolkit::CapturedMessages quiet;
    vortela::Program program;
    program.mainWindow.show();
    program.mainWindow.queryPanel.setVisible(true);
    program.mainWindow.helpBar.setVisible(true);
    program.aboutWindow.window.show();
    QApplication::processEvents();
    const auto areas = vortela::test::windowTexts(program);

    std::printf("windows' face now: %s\n\n",
                toolkit::fontFamily("MS Sans Serif").toStdString().c_str());
    if (listAll) {
        for (const auto& area : areas) {
            std::printf("%-22s %4d px in %4d  \"%s\"\n", area.where.c_str(),
                        vortela::test::textWidthIn(area.font, area.text), area.width,
                        area.text.c_str());
        }
        return 0;
    }
    for (const std::string& face : faces) {
        int overflows = 0;
        std::string details;
        for (const auto& area : areas) {
            QFont font = area.font;
            font.setFamily(QString::fromStdString(face));
            if (!installed(font)) {
                continue;
            }
            const int width = vortela::test::textWidthIn(font, area.text);
            const bool tooWide = width > area.width;
            const bool tooTall =
                area.lineNumber > 0 && vortela::test::lineBottomIn(font, area) > area.heightRoom;
            if (tooWide || tooTall) {
                ++overflows;
                char line[512];
                std::snprintf(line, sizeof line, "    %-22s %4d px in %4d%s  \"%s\"\n",
                              area.where.c_str(), width, area.width,
                              tooTall ? " (lines too tall)" : "", area.text.c_str());
                details += line;
            }
        }
        QFont probe(QString::fromStdString(face));
        if (!installed(probe)) {
            std::printf("%-24s not installed\n", face.c_str());
            continue;
        }
        probe.setPixelSize(11);
        std::printf(
            "%-24s \"Two elements maximum can be selected together\" %d px, "
            "\"Lambda (A)\" %d px: %d of %zu do not fit\n%s",
            face.c_str(),
            vortela::test::textWidthIn(probe, "Two elements maximum can be selected together"),
            vortela::test::textWidthIn(probe, "Lambda (A)"), overflows, areas.size(),
            details.c_str());
    }
    return 0;
}
