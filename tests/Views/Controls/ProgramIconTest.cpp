// Both programs' bundles carry our own icon, drawn from Resources/Images/
// AppIcon.svg at every size an icon file holds and named by their
// Info.plist, so alerts and every view of the bundles show it, never the
// generic application icon.

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "TestSupport.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace ProgramIconTestFile {

namespace {

// Draws the reference picture afresh at the wanted size, straight from the SVG in the source tree
// and not from a bundle, so a bundle with an outdated icon fails the comparison.
QImage drawnFromOurImage(int side)
{
    QSvgRenderer renderer(QStringLiteral(BRISKO_SOURCE_DIR "/Resources/Images/AppIcon.svg"));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the parts the drawing leaves uncovered must be
    // transparent to compare equal.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return image;
}

// Two pictures of one size alike, pixel by pixel, within a little blur.
bool alike(const QImage& shown, const QImage& expected)
{
    // Also keeps the loop below inside both pictures, since it takes its limits from only one of
    // them.
    if (shown.size() != expected.size())
        return false;
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Looks at every fourth pixel in both directions, which for a side of 64 means 16 x 16 = 256
    // samples. Each channel may differ by up to 24 of 255, leaving room for different scaling.
    for (int y = 0; y < a.height(); y += 4) {
        for (int x = 0; x < a.width(); x += 4) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = expected.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) > 24 || qAbs(p.green() - q.green()) > 24 || qAbs(p.blue() - q.blue()) > 24
                || qAbs(p.alpha() - q.alpha()) > 24)
                return false;
        }
    }
    return true;
}

} // namespace

TEST(ProgramIcon, BothBundlesNameAndCarryOurIconAtEverySize)
{
    const QString main = TestSupport::mainAppBundlePath();
    for (const QString& bundle : { main, main + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app") }) {
        // An unreadable file ends up as an empty map, so the check below fails with the bundle's
        // path and the loop goes on.
        const QVariantMap info = Platform::PropertyList::readFile(bundle + QStringLiteral("/Contents/Info.plist"))
                                     .value_or(QVariant())
                                     .toMap();
        EXPECT_EQ(info.value(QStringLiteral("CFBundleIconFile")).toString(), QStringLiteral("AppIcon"))
            << bundle.toStdString();
        QList<int> sides;
        for (const QImage& image : Platform::WorkspaceIcons::iconImagesForFile(bundle))
            sides << image.width();
        // The order counts as well as the sizes, from largest to smallest, so a missing, extra or
        // misplaced picture fails.
        EXPECT_EQ(sides, (QList<int> { 1024, 512, 256, 128, 64, 32, 16 })) << bundle.toStdString();
        EXPECT_TRUE(alike(Platform::WorkspaceIcons::iconImageForFile(bundle, 64), drawnFromOurImage(64)))
            << bundle.toStdString();
        // The counterpart to the check above: it shows that the tolerance is tight enough to tell
        // our icon from the generic one.
        EXPECT_FALSE(alike(Platform::WorkspaceIcons::iconImageForFile(bundle, 64),
            Platform::WorkspaceIcons::genericIconImage(Platform::WorkspaceIcons::GenericIcon::Application, 64)));
    }
}

TEST(ProgramIcon, AnAlertShowsIt)
{
    ViewsTestSupport::RunnerScope scope;
    const auto alert = ColoredAlert::ColoredAlertWithMessageText("Quit Brisko?", "Quit", "Cancel", "");
    QImage shown;
    // Has to be registered before runModal, which returns only once the dialog is closed. The
    // handler does its work while the alert is open.
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // Labels that hold only text have no pixmap and are passed over. If several had one,
            // the last would be kept.
            if (!label->pixmap().isNull())
                shown = label->pixmap().toImage();
        }
        ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("alert-program-icon"));
        // Ends the modal run. Without this click the test would wait for ever.
        dialog.buttons()[0]->click();
    });
    // The first button answers 1.
    EXPECT_EQ(alert->runModal(), 1);
    // Still null if the handler never ran or no label had a picture, and then there is nothing to
    // compare.
    ASSERT_FALSE(shown.isNull());
    // The reference is drawn at whatever width the alert used, so the test doesn't depend on that
    // size.
    EXPECT_TRUE(alike(shown, drawnFromOurImage(shown.width()))) << shown.width() << "x" << shown.height();
}

} // namespace ProgramIconTestFile
