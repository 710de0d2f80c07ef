#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <string>

namespace vortela::test {

/// An SVG document rasterised by Qt's SVG renderer at its own size on white.
inline QImage rasteriseSvg(const std::string& svg) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

/// How a rasterised vector picture departs from the bitmap it should show. A smoothing
/// rasteriser mixes a shape's colour with what lies beside it, so a pixel is explained when
/// its colour lies (within a little rounding) between the bitmap's colour there and the
/// bitmap's colour at one of its eight neighbours; a pixel that lost or gained ink, or changed
/// colour, is not, and one that took a neighbour's colour more than half way is counted as
/// moved. Where curves of two colours and text cross, smoothing mixes more than two colours;
/// on whole pictures the neighbourhoods are compared instead: the mean colours of each 3 × 3
/// block, which smoothing and text hinting barely change and a missing, added or displaced
/// stroke does.
struct RasterDifference {
    int unexplained = 0; // pixels no blend of the bitmap's colours around them gives
    int moved = 0;       // explained pixels more than half way to a neighbour's colour
    int strayed = 0;     // pixels whose 3 × 3 mean colour is more than a quarter off
    int inked = 0;       // pixels of the bitmap that are not white, for scale
};

inline RasterDifference compareRasters(const QImage& bitmap, const QImage& raster) {
    // Channels apart, as the largest difference.
    const auto distance = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))});
    };
    // How far c is from the nearest colour on the straight way from a to b.
    const auto fromBlend = [](QRgb c, QRgb a, QRgb b) {
        const double d[] = {double(qRed(b) - qRed(a)), double(qGreen(b) - qGreen(a)),
                            double(qBlue(b) - qBlue(a))};
        const double e[] = {double(qRed(c) - qRed(a)), double(qGreen(c) - qGreen(a)),
                            double(qBlue(c) - qBlue(a))};
        const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double t =
            length == 0 ? 0
                        : std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / length, 0.0, 1.0);
        double worst = 0;
        for (int k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(e[k] - t * d[k]));
        }
        return worst;
    };
    constexpr int Rounding = 24;
    RasterDifference difference;
    const QImage a = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage b = raster.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        difference.unexplained = std::max(a.width() * a.height(), b.width() * b.height());
        return difference;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb want = a.pixel(x, y);
            const QRgb got = b.pixel(x, y);
            difference.inked += (want & 0xffffffu) != 0xffffffu ? 1 : 0;
            const int off = distance(want, got);
            if (off <= Rounding) {
                continue;
            }
            bool explained = false;
            for (int dy = -1; dy <= 1 && !explained; ++dy) {
                for (int dx = -1; dx <= 1 && !explained; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < a.width() && ny < a.height()) {
                        explained = fromBlend(got, want, a.pixel(nx, ny)) <= Rounding;
                    }
                }
            }
            if (!explained) {
                ++difference.unexplained;
            } else if (off > 128) {
                ++difference.moved;
            }
        }
    }
    const auto blockMean = [](const QImage& image, int x, int y, int channel) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb c = image.pixel(std::clamp(x + dx, 0, image.width() - 1),
                                           std::clamp(y + dy, 0, image.height() - 1));
                sum += channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
            }
        }
        return sum / 9.0;
    };
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                if (std::abs(blockMean(a, x, y, channel) - blockMean(b, x, y, channel)) > 64) {
                    ++difference.strayed;
                    break;
                }
            }
        }
    }
    return difference;
}

} // namespace vortela::test
