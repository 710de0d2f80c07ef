/*
 * Checks two implementations of one figure-drawing interface, drawing through a FigureCanvas
 * reference in both cases. The SVG canvas is checked by parsing the document it returns back into
 * a flat list of elements and comparing attributes and text. The painter canvas is checked by
 * drawing on an image and looking for dark pixels, so sizes given in points are measured in real
 * pixels.
 */
#include "toolkit/canvas/PainterFigureCanvas.h"
#include "toolkit/canvas/SvgFigureCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

namespace toolkit {
namespace {

constexpr Colour Black{0, 0, 0};

// Each element of an SVG document with its attributes and text, in document order.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
};

// Flattens the document: nesting is lost and the index follows the order of the start tags.
// Entities come back decoded, so the tests compare plain text rather than markup.
std::vector<Element> elementsOf(const std::string& document) {
    QXmlStreamReader reader(QString::fromStdString(document));
    std::vector<Element> elements;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            Element element{reader.name().toString().toStdString(), {}, {}};
            for (const auto& attribute : reader.attributes()) {
                element.attributes[attribute.name().toString().toStdString()] =
                    attribute.value().toString().toStdString();
            }
            elements.push_back(element);
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace() &&
                   !elements.empty()) {
            // The reader may hand over one text in several pieces, so they are appended. They go
            // to the element started last, which is right here because the texts sit in elements
            // without children.
            elements.back().text += reader.text().toString().toStdString();
        }
    }
    // A parse error also ends the loop above, so without this check a broken document would look
    // like a short one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

TEST(SvgFigureCanvas, KeepsCoordinatesTextsAndStylesAsDrawn) {
    SvgFigureCanvas svg(100.5, 50);
    FigureCanvas& canvas = svg;
    canvas.beginGroup("curves");
    canvas.polyline({{1.23456, 2.5}, {3, -0.0001}, {99.9999, 49.75}}, {Black, 1, {3.5, 2}});
    canvas.endGroup();
    const FigureFont font{"DejaVu Sans", "DejaVu Sans, sans-serif", 9, Black};
    canvas.text({10, 20}, "f\xE2\x80\xB2 <a & \"b\">", font, TextAnchor::Middle);
    canvas.text({5, 25}, "turned", font, TextAnchor::Start, 90);
    const std::vector<Element> elements = elementsOf(svg.document("a & b"));

    // This has to stop the test, as the lines below index up to elements[5].
    ASSERT_EQ(elements.size(), 6u); // svg, title, g, path, text, text
    EXPECT_EQ(elements[0].attributes.at("viewBox"), "0 0 100.5 50");
    EXPECT_EQ(elements[0].attributes.at("width"), "100.5pt");
    EXPECT_EQ(elements[1].text, "a & b");
    EXPECT_EQ(elements[2].attributes.at("id"), "curves");
    // To a thousandth of a point, no "-0".
    EXPECT_EQ(elements[3].attributes.at("d"), "M1.235,2.5 L3,0 L100,49.75");
    EXPECT_EQ(elements[3].attributes.at("stroke-dasharray"), "3.5,2");
    EXPECT_EQ(elements[4].text, "f\xE2\x80\xB2 <a & \"b\">");
    EXPECT_EQ(elements[4].attributes.at("text-anchor"), "middle");
    EXPECT_EQ(elements[4].attributes.at("font-family"), "DejaVu Sans, sans-serif");
    // SVG turns clockwise for positive angles, so 90 degrees anticlockwise is written as -90,
    // about the text's own position (5, 25).
    EXPECT_EQ(elements[5].attributes.at("transform"), "rotate(-90 5 25)");
    // Start is SVG's default anchor and is left unwritten.
    EXPECT_EQ(elements[5].attributes.count("text-anchor"), 0u);
}

// The rows of column x whose pixels are darker than mid grey.
std::vector<int> darkRows(const QImage& image, int x) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(x, y)) < 128) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(PainterFigureCanvas, DrawsPointsScaledUnroundedAndTextsAtTheirPointSize) {
    // 4 pixels a point, on an image that says 300 dots per inch: neither may change the sizes.
    QImage image(400, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.scale(4, 4);
        PainterFigureCanvas painterCanvas(painter);
        FigureCanvas& canvas = painterCanvas;
        canvas.polyline({{0, 10.25}, {40, 10.25}}, {Black, 0.5, {}});
        canvas.text({60, 40}, "I", {"DejaVu Sans", "", 20, Black}, TextAnchor::Start);
    }
    // From 10 to 10.5 points: rows 40 and 41.
    EXPECT_EQ(darkRows(image, 80), (std::vector<int>{40, 41}));
    // A capital stands 0.73 of the size above its baseline: 14.6 points, 58 pixels.
    int top = 0;
    int bottom = 0;
    // The text starts at 60 points, which is column 240. The last column with dark pixels decides
    // top and bottom; if no column has any, both stay 0 and the baseline check fails.
    for (int x = 240; x < 280; ++x) {
        const std::vector<int> rows = darkRows(image, x);
        if (!rows.empty()) {
            top = rows.front();
            bottom = rows.back();
        }
    }
    // The baseline is at 40 points, times 4 pixels.
    EXPECT_NEAR(bottom, 160, 2);
    EXPECT_NEAR(bottom - top, 58, 3);
}

} // namespace
} // namespace toolkit
