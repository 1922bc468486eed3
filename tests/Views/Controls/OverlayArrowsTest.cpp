/*
 * Checks the arrows laid over other views, from their geometry down to drawn pixels. An arrow view
 * derives a start and an end point from its bounds, the geometry helper turns these into a length
 * and a rotation, and the image is stretched along that line with its head at the end. Points
 * count y from the bottom, but the rendered images count rows from the top, so a test that reads
 * pixels has to flip the height.
 */
#include <gtest/gtest.h>

#include "Views/Support/Screenshot.h"
#include "Views/Controls/ArrowContainerView.h"
#include "Views/Controls/ArrowViews.h"
#include "Views/Controls/NSViewDrawArrowWithStratchableImage.h"

#include <QHBoxLayout>

namespace OverlayArrowsTestFile {

namespace {

// Keeps the shape of the given arrow but names an image that doesn't exist, to reach the path for
// a missing one.
template <class Arrow> struct WithoutImage : Arrow {
    QString imageName() const override { return QStringLiteral("no_such_arrow"); }
};

QImage rendered(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background. With it the transparent image
    // would be filled, and an arrow could not be told from an empty view by its alpha.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool paintsNothing(QWidget& view)
{
    const QImage image = rendered(view);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

TEST(OverlayArrows, EachShapeFixesItsLineByItsBounds)
{
    // Resizes before asking, because both points are worked out from the current bounds.
    const auto line = [](BaseArrowView& view, int width, int height) {
        view.resize(width, height);
        return std::pair(view.startPoint(), view.endPoint());
    };
    ArrowUpView up;
    // A margin of 5 is kept at both ends: in a height of 100 the line runs from 5 to 95, at half
    // the width.
    EXPECT_EQ(line(up, 30, 100), std::pair(QPointF(15, 5), QPointF(15, 95)));
    ArrowLeftView left;
    EXPECT_EQ(line(left, 101, 31), std::pair(QPointF(96, 16), QPointF(5, 16))) << "half of 31 rounds up";
    ArrowUpAndLeftView diagonal;
    EXPECT_EQ(line(diagonal, 80, 60), std::pair(QPointF(75, 5), QPointF(5, 55)));
    ArrowLeftLeftUpView flat;
    // This shape also stays half an image height away from top and bottom, so its line is flatter
    // than the plain diagonal.
    const double half = flat.imageSize().height() / 2;
    EXPECT_EQ(line(flat, 80, 160), std::pair(QPointF(75, 5 + half), QPointF(5, 155 - half)));
    BaseArrowView base;
    // The base class keeps no margin and goes from corner to corner.
    EXPECT_EQ(line(base, 40, 30), std::pair(QPointF(0, 0), QPointF(40, 30)));

    const auto upGeometry = NSViewDrawArrowWithStratchableImage::geometry(up.startPoint(), up.endPoint());
    EXPECT_TRUE(upGeometry.draws);
    // Follows from the bounds set above: 95 - 5 = 90. Up is the image's own direction, hence no
    // rotation.
    EXPECT_FLOAT_EQ(upGeometry.length, 90);
    EXPECT_FLOAT_EQ(upGeometry.rotationDegrees, 0);
    const auto leftGeometry = NSViewDrawArrowWithStratchableImage::geometry(left.startPoint(), left.endPoint());
    EXPECT_FLOAT_EQ(leftGeometry.length, 91);
    EXPECT_FLOAT_EQ(leftGeometry.rotationDegrees, 90) << "a quarter turn counter-clockwise";
    // Two equal points have no direction, so nothing is to be drawn.
    EXPECT_FALSE(NSViewDrawArrowWithStratchableImage::geometry(QPointF(3, 4), QPointF(3, 4)).draws);
}

TEST(OverlayArrows, NaturalSizesComeFromTheImage)
{
    ArrowUpView up;
    const QSizeF image = up.imageSize();
    ASSERT_FALSE(image.isEmpty()) << "the arrow image is shipped";
    EXPECT_EQ(up.intrinsicContentSize(), QSizeF(image.width() + 10, image.height()));
    // The image lies on its side here, so its height plus 10 becomes the width.
    EXPECT_EQ(ArrowLeftView().intrinsicContentSize(), QSizeF(image.height() + 10, image.width()));
    EXPECT_EQ(BaseArrowView().intrinsicContentSize(), QSizeF(image.width(), image.width()));
    const double side = 10 + std::max(image.width(), image.height());
    EXPECT_EQ(ArrowUpAndLeftView().intrinsicContentSize(), QSizeF(side, side));
    EXPECT_EQ(ArrowLeftLeftUpView().intrinsicContentSize(), QSizeF(side, 10 + image.height()));

    WithoutImage<ArrowUpAndLeftView> missing;
    EXPECT_EQ(missing.intrinsicContentSize(), QSizeF(30, 30));
    missing.resize(60, 60);
    EXPECT_TRUE(paintsNothing(missing));
    ArrowUpView sized;
    // A size set by hand replaces the one read from the image: 8 + 10 = 18 wide and 40 high.
    sized.setImageSize(QSizeF(8, 40));
    EXPECT_EQ(sized.intrinsicContentSize(), QSizeF(18, 40));
}

TEST(OverlayArrows, TheHeadIsDrawnAtTheEndAndTheImageKeepsItsWidth)
{
    ArrowUpView up;
    up.resize(30, 100);
    QImage image = rendered(up);
    // Widget rows run from the top: the head (end, y 95 from the bottom) is near
    // row 5; the image keeps its head undistorted and stretches the shaft.
    EXPECT_GT(image.pixelColor(8, 18).alpha(), 128) << "head";
    // The same column that the head covers is clear further down, because the shaft is narrower.
    EXPECT_LT(image.pixelColor(8, 80).alpha(), 30) << "shaft";
    EXPECT_GT(image.pixelColor(15, 80).alpha(), 128);
    EXPECT_LT(image.pixelColor(15, 1).alpha(), 30) << "nothing past the end";

    up.resize(30, 200);
    image = rendered(up);
    EXPECT_GT(image.pixelColor(15, 150).alpha(), 128) << "stretched along its length";
    // The view has doubled in height, yet the arrow must grow in length only.
    EXPECT_LT(image.pixelColor(1, 150).alpha(), 30) << "but no wider";

    ArrowLeftView left;
    left.resize(101, 31);
    image = rendered(left);
    // The line lies on row 15, since 31 - 16 = 15. Row 10 is therefore above the shaft and only
    // the wider head reaches it.
    EXPECT_GT(image.pixelColor(16, 10).alpha(), 128) << "head on the left";
    EXPECT_LT(image.pixelColor(80, 10).alpha(), 30);
}

TEST(ArrowContainerView, DrawsOnlyWithAnImageName)
{
    ArrowContainerView view;
    view.resize(120, 120);
    EXPECT_EQ(QPointF(view.startPositionX, view.startPositionY), QPointF(0, 0));
    EXPECT_EQ(QPointF(view.endPositionX, view.endPositionY), QPointF(100, 100));
    EXPECT_TRUE(paintsNothing(view));
    view.stratchableImageName = "overlay_stretch_arrow";
    const QImage image = rendered(view);
    // From the lower left corner to (100, 100) from the bottom: row 20.
    EXPECT_GT(image.pixelColor(50, 70).alpha(), 128);
    EXPECT_LT(image.pixelColor(100, 100).alpha(), 30);

    QWidget sheet;
    sheet.setStyleSheet("background: #4A5568");
    auto* row = new QHBoxLayout(&sheet);
    for (BaseArrowView* arrow : std::initializer_list<BaseArrowView*> {
             new ArrowUpView, new ArrowLeftView, new ArrowUpAndLeftView, new ArrowLeftLeftUpView }) {
        arrow->setFixedSize(110, 110);
        // The layout belongs to the sheet, so adding an arrow makes the sheet its parent, which
        // deletes it in the end.
        row->addWidget(arrow);
    }
    sheet.resize(sheet.sizeHint());
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(sheet, "controls-overlay-arrows").isEmpty());
}

} // namespace OverlayArrowsTestFile
