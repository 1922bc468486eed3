#include <gtest/gtest.h>

#include "Platform/UI/Image.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

// Red on the left, blue on the right, with a round green spot: a wrong
// size, place or side shows in the pixels, and the spot's edge is drawn
// with antialiasing.
const QByteArray kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10" width="20" height="10">
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
<rect x="10" y="0" width="10" height="10" fill="#0000ff"/>
<circle cx="10" cy="5" r="3.3" fill="#00ff00"/>
</svg>)";

QImage canvas()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
        }
    }
    return largest;
}

} // namespace

TEST(ImageTest, AVectorImageLooksTheSameDrawnAgainAtAnySizePlaceAndTransform)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("halves.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSvg);
    file.close();
    const Platform::Image image = Platform::Image::fromFile(path);
    ASSERT_FALSE(image.isNull());

    struct Case {
        const char* name;
        QRectF target;
        std::function<void(QPainter&)> transform;
    };
    const auto none = [](QPainter&) {};
    const std::vector<Case> cases {
        { "on whole pixels", QRectF(3, 4, 20, 10), none },
        { "the same size again elsewhere", QRectF(30, 40, 20, 10), none },
        { "another size", QRectF(5, 5, 40, 12), none },
        { "moved by the painter", QRectF(0, 0, 20, 10), [](QPainter& p) { p.translate(7, 9); } },
        { "scaled evenly by the painter", QRectF(2, 3, 20, 10), [](QPainter& p) { p.scale(2, 2); } },
        { "as many pixels unscaled", QRectF(4, 6, 40, 20), none },
        { "between pixels", QRectF(3.5, 4.25, 20, 10), none },
        { "turned", QRectF(10, 10, 20, 10), [](QPainter& p) { p.rotate(30); } },
        { "scaled unevenly", QRectF(2, 2, 20, 10), [](QPainter& p) { p.scale(2, 1.5); } },
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pass ? " (again)" : ""));
            QImage drawn = canvas();
            {
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing);
                c.transform(painter);
                image.draw(painter, c.target);
            }
            QImage expected = canvas();
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                c.transform(painter);
                QSvgRenderer renderer(kSvg);
                renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
                renderer.render(&painter, c.target);
            }
            EXPECT_LE(largestDifference(drawn, expected), 2);
        }
    }
}
