/*
 * Checks small button classes for their titles, colours, clicks, hover and blinking, and then
 * draws them together on one sheet. Most tests set a property and read back the attributed title
 * or the image, or send a click and count the signals. Hover is driven by calling the mouse
 * handlers directly or by moving the pointer, and blinking by a clock that the test advances by
 * hand, so no test waits for real blinks. The last test looks at the pixels of the sheet, since a
 * wrong check box image would not show in the properties.
 */
#include <gtest/gtest.h>

#include "Views/Support/ClockScope.h"
#include "Views/Support/Screenshot.h"
#include "Views/Controls/BlinkingButton.h"
#include "Views/Controls/ButtonWithTrackingArea.h"
#include "Views/Controls/ColoredView.h"
#include "Views/Controls/DarkBlueUnderlineTitleButton.h"
#include "Views/Controls/EnableButtonCell.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/ShowButton.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtraOld.h"
#include "Views/Controls/WhiteTitleButton.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace ButtonCellsAndSmallButtonsTestFile {

namespace {

// The colour covers the whole title, while the font is added to two letters in the middle only.
// The title therefore starts with more than one run of attributes, which lets a test see whether
// they were merged.
Platform::AttributedString titleIn(const Platform::Color& color)
{
    Platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    Platform::AttributedString title(QStringLiteral("Enable"), attributes);
    Platform::TextAttributes bold;
    bold.font = FontsFactory::systemFontOfSize(13);
    title.addAttributes(bold, 2, 2);
    return title;
}

} // namespace

TEST(EnableButtonCell, GreysOnlyTheCatalogueControlTextColour)
{
    const Platform::AttributedString catalogue = titleIn(Platform::Color::controlTextColor());
    // The colour is recognised by identity, not by its components. A match gives the whole title
    // one new set of attributes, so the separate font in the middle goes too.
    const Platform::AttributedString greyed = EnableButtonCell::shownTitle(catalogue);
    EXPECT_EQ(greyed.string(), catalogue.string());
    ASSERT_EQ(greyed.runs().size(), 1) << "one set of attributes over the whole title";
    // Position 5 is the last letter of "Enable", so the grey reaches the end of the title.
    // isSameObject() asks for the catalogue colour itself and would reject a mere equal.
    EXPECT_TRUE(greyed.attributesAt(5).foregroundColor->isSameObject(Platform::Color::disabledControlTextColor()));

    // Equal components made another way are another colour: drawn as they are.
    const Platform::Color lookalike = Platform::Color::fromRgb(0, 0, 0, 0.85);
    // Guards the premise: if the components differed, the next check would pass without proving
    // that identity decides.
    ASSERT_EQ(lookalike.toQColor(), Platform::Color::controlTextColor().toQColor());
    const Platform::AttributedString other = titleIn(lookalike);
    EXPECT_EQ(EnableButtonCell::shownTitle(other), other);
    EXPECT_EQ(EnableButtonCell::shownTitle(titleIn(Platform::Color::black())), titleIn(Platform::Color::black()));
    EXPECT_TRUE(EnableButtonCell::shownTitle(Platform::AttributedString()).isEmpty());
}

TEST(WhiteTitleButton, EveryTitleTakesTheColourAndTheRaisedBaseline)
{
    WhiteTitleButton button;
    button.setTitle("Continue");
    auto attributes = button.attributedTitle().attributesAt(0);
    EXPECT_EQ(attributes.foregroundColor, Platform::Color::white());
    EXPECT_EQ(attributes.baselineOffset, 2.0f);

    // The colour is set before the title, and the title set afterwards must carry it. The baseline
    // offset stays as it was, since it does not depend on the colour.
    button.setColor(Platform::Color::fromRgb255(70, 141, 214));
    button.setTitle("Next");
    attributes = button.attributedTitle().attributesAt(3);
    EXPECT_EQ(button.attributedTitle().string(), "Next");
    EXPECT_EQ(attributes.foregroundColor, Platform::Color::fromRgb255(70, 141, 214));
    EXPECT_EQ(attributes.baselineOffset, 2.0f);
}

TEST(WhiteTitleButton, ADisabledButtonIgnoresTheMouseButStaysEnabled)
{
    WhiteTitleButton button;
    button.setTitle("Continue");
    button.resize(120, 30);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, 30000));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // setDisabled() is a state of its own beside Qt's enabled flag: clicks are swallowed while
    // isEnabled() stays true.
    button.setDisabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(button.isEnabled());
    button.setDisabled(false);
    // The same click now counts, which shows that the zero above came from the disabled state and
    // not from a click that missed the button.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DarkBlueUnderlineTitleButton, LooksAndPointsLikeALink)
{
    DarkBlueUnderlineTitleButton button;
    button.setTitle("Show details");
    const auto attributes = button.attributedTitle().attributesAt(4);
    EXPECT_EQ(attributes.foregroundColor->toQColor(), QColor(46, 108, 182));
    EXPECT_EQ(attributes.underlineStyle, 1);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

TEST(ButtonWithTrackingArea, SwapsItsImageOnHoverOnlyWhenTracking)
{
    const Platform::Image main = Platform::Image::named("checkbox0");
    const Platform::Image hovered = Platform::Image::named("checkbox1");
    ButtonWithTrackingArea button;
    EXPECT_FALSE(button.hovered());
    button.setMainImage(main);
    button.setHoveredImage(hovered);
    button.setImage(main);

    // The handlers are called with a null event, so they must work without reading it. Tracking is
    // still off here, and the call must change neither the image nor the hovered flag.
    button.mouseEntered(nullptr);
    EXPECT_EQ(button.image(), main);
    EXPECT_FALSE(button.hovered());

    button.setTrackingEnabled(true);
    button.mouseEntered(nullptr);
    EXPECT_EQ(button.image(), hovered);
    EXPECT_TRUE(button.hovered());
    button.mouseExited(nullptr);
    EXPECT_EQ(button.image(), main);
    EXPECT_FALSE(button.hovered());

    // The title takes its size from the font set before it but not the family: system font at 15
    // in, Helvetica Neue at 15 out.
    button.setFont(FontsFactory::systemFontOfSize(15));
    button.setTitle("Scan");
    const auto attributes = button.attributedTitle().attributesAt(0);
    EXPECT_EQ(attributes.foregroundColor, NSColorExtraOld::toolbarButtonsTextColor());
    EXPECT_EQ(attributes.font, FontsFactory::fontWithName(FontName::helveticaNeue, 15));
}

TEST(ButtonWithTrackingArea, ADisabledButtonTakesNoClick)
{
    ButtonWithTrackingArea button;
    button.resize(80, 30);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, 30000));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setDisabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    button.setDisabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ShowButton, TellsTheViewHoldingItWhetherThePointerIsOverIt)
{
    // Records true for each Enter and false for each Leave that reaches the parent, then passes
    // the event on so that QWidget still handles it.
    struct Holder : QWidget {
        QList<bool> hovers;
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
                hovers << (event->type() == QEvent::Enter);
            return QWidget::event(event);
        }
    };
    Holder holder;
    holder.resize(200, 100);
    auto* button = new ShowButton(&holder);
    button->setGeometry(10, 10, 60, 24);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder, 30000));
    // Showing the window may already have brought an Enter or a Leave, depending on where the
    // pointer was; only the two moves below are to count.
    holder.hovers.clear();
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    // Called after each move so that the button compares the pointer with its area anew. The first
    // point lies inside the button; the second, (150, 80) in the holder, is outside its 60 by 24
    // points at (10, 10).
    button->createTrackingArea();
    QCursor::setPos(holder.mapToGlobal(QPoint(150, 80)));
    button->createTrackingArea();
    EXPECT_EQ(holder.hovers, QList<bool>({ true, false }));
}

TEST(BlinkingButton, PulsesFromShowingUntilHiding)
{
    ViewsTestSupport::ClockScope scope;
    QWidget window;
    auto* button = new BlinkingButton(&window);
    window.show();
    EXPECT_TRUE(button->isVisible());
    // Visible with its window, never told to show: it does not blink.
    EXPECT_FALSE(button->timer());
    EXPECT_EQ(scope.clock->activeTimerCount(), 0);

    button->setHidden(false);
    EXPECT_EQ(button->alphaValue(), 0.3) << "the first change comes at once";
    // Showing it again makes the next change at once, from 0.3 back to 1.0, and must replace the
    // running timer: a second one would double the pace.
    button->setHidden(false);
    EXPECT_EQ(scope.clock->activeTimerCount(), 1);
    EXPECT_EQ(button->alphaValue(), 1.0);

    QList<double> alphas;
    // Sampled at 1, 2, 3 and 4 seconds after the last change: 1.0, then 0.3 twice, then 1.0. One
    // change thus falls after the first second and by the second, the next after the third and by
    // the fourth.
    for (int i = 0; i < 4; ++i) {
        scope.clock->advance(1.0);
        alphas << button->alphaValue();
    }
    EXPECT_EQ(alphas, QList<double>({ 1.0, 0.3, 0.3, 1.0 }));

    button->setHidden(true);
    EXPECT_EQ(scope.clock->activeTimerCount(), 0);
    // Long enough for several more blinks if a timer had been left behind; the value must stay at
    // full opacity.
    scope.clock->advance(10);
    EXPECT_EQ(button->alphaValue(), 1.0);

    // One added to a window already on screen shows when told to.
    auto* late = new BlinkingButton(&window);
    // Qt does not show a child added to a visible window until it is told to, unlike the first
    // button, which came up with its window. That one's timer has stopped, so the single active
    // timer is this button's.
    late->setHidden(false);
    EXPECT_TRUE(late->isVisible());
    EXPECT_EQ(scope.clock->activeTimerCount(), 1);
}

TEST(BlinkingButton, EachChangeIsAnimatedOverOneAndAHalfSeconds)
{
    ViewsTestSupport::ClockScope scope;
    // With a factor of 1 the fade takes real time, while the changes in the test above are
    // immediate. The target is therefore 0.3 at once and the drawn value still 1.0.
    Platform::AnimationDuration::setFactor(1);
    BlinkingButton button;
    button.setHidden(false);
    EXPECT_EQ(button.targetAlphaValue(), 0.3);
    EXPECT_EQ(button.alphaValue(), 1.0) << "the change has only begun";
    // The waits run the event loop, which moves the fade on. The blink timer hangs on the scope's
    // clock, which is not advanced here, so no second change turns the value back before it
    // reaches 0.3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.alphaValue() < 1.0; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.alphaValue() == 0.3; }, 30000));
}

TEST(SmallButtons, TheNaturalSizeHoldsImageAndTitleWhereTheyAreDrawn)
{
    Platform::Button button;
    button.setTitle("Keep service files");
    // Measured before the image is set, so this is the size of the title alone, from which the
    // other sizes are worked out.
    const QSize title = button.sizeHint();
    const Platform::Image image = Platform::Image::named("checkbox1");
    button.setImage(image);
    const struct {
        Platform::Button::ImagePosition position;
        QSizeF size;
    } cases[] = {
        { Platform::Button::ImagePosition::NoImage, title },
        { Platform::Button::ImagePosition::ImageOnly, image.size() },
        { Platform::Button::ImagePosition::ImageLeft,
            QSizeF(title.width() + image.size().width(), std::max<double>(title.height(), image.size().height())) },
        { Platform::Button::ImagePosition::ImageTrailing,
            QSizeF(title.width() + image.size().width(), std::max<double>(title.height(), image.size().height())) },
        { Platform::Button::ImagePosition::ImageAbove,
            QSizeF(std::max<double>(title.width(), image.size().width()), title.height() + image.size().height()) },
    };
    // Side by side the widths add up and the greater height counts; with the image above it is the
    // other way round. One point of tolerance covers the rounding of sizeHint() to whole numbers.
    for (const auto& c : cases) {
        button.setImagePosition(c.position);
        EXPECT_NEAR(button.sizeHint().width(), c.size.width(), 1) << int(c.position);
        EXPECT_NEAR(button.sizeHint().height(), c.size.height(), 1) << int(c.position);
    }
}

TEST(SmallButtons, Screenshot)
{
    ViewsTestSupport::ClockScope scope;
    QWidget sheet;
    sheet.setStyleSheet("background: #F3F5FA");
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(20);
    int row = 0;
    // The layout hands label and widget to the sheet as their parent, so nothing added here needs
    // to be deleted. The row is captured by reference and moves on with each call.
    auto add = [&](const char* label, QWidget* widget) {
        auto* name = new QLabel(QString::fromUtf8(label));
        name->setFont(FontsFactory::systemFontOfSize(12));
        grid->addWidget(name, row, 0);
        grid->addWidget(widget, row, 1, Qt::AlignLeft);
        ++row;
    };
    std::vector<Platform::Button*> boxes;
    for (int state : { 0, 1, -1 }) {
        auto* box = new Platform::Button;
        boxes.push_back(box);
        box->setFlat(true);
        box->setCheckable(true);
        box->setTitle("Keep");
        box->setImagePosition(Platform::Button::ImagePosition::ImageLeft);
        NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*box, state);
        add(state == 0 ? "check box off" : state == 1 ? "check box on" : "check box mixed", box);
    }
    auto* dark = new ColoredView;
    dark->setBackgoundColor(Platform::Color::fromRgb255(62, 130, 214));
    dark->setFixedSize(160, 34);
    // A child of the coloured view, because a white title could hardly be seen on the light sheet;
    // only the view goes into the grid.
    auto* white = new WhiteTitleButton(dark);
    white->setFlat(true);
    white->setTitle("Continue");
    white->setGeometry(10, 2, 140, 30);
    add("WhiteTitleButton", dark);
    auto* link = new DarkBlueUnderlineTitleButton;
    link->setFlat(true);
    link->setTitle("Show details");
    add("DarkBlueUnderlineTitleButton", link);
    auto* toolbar = new ColoredView;
    toolbar->setBackgoundColor(Platform::Color::fromRgb255(45, 55, 72));
    toolbar->setFixedSize(160, 34);
    auto* tracking = new ButtonWithTrackingArea(toolbar);
    tracking->setFlat(true);
    // Must come before mouseEntered(), which is ignored without tracking, and the hovered image
    // must be set by then too. The geometry comes last because sizeHint() depends on the title and
    // the image position.
    tracking->setTrackingEnabled(true);
    tracking->setMainImage(Platform::Image::named("checkbox0"));
    tracking->setHoveredImage(Platform::Image::named("checkbox1"));
    tracking->setImagePosition(Platform::Button::ImagePosition::ImageLeft);
    tracking->setTitle("Scan");
    tracking->mouseEntered(nullptr);
    tracking->setGeometry(QRect(QPoint(10, 5), tracking->sizeHint()));
    add("ButtonWithTrackingArea hovered", toolbar);
    auto* blinking = new BlinkingButton;
    blinking->setTitle("New");
    // This explicit call starts the blinking, and its first change is immediate under the clock
    // scope, so the picture catches the button at 0.3.
    blinking->setHidden(false);
    add("BlinkingButton dimmed", blinking);
    sheet.resize(sheet.sizeHint());
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(sheet, "controls-small-buttons").isEmpty());

    // The box of each state where its image stands (the first 24 points of
    // the button): off is white with a grey frame, on and mixed are blue,
    // and so is the hovered image.
    sheet.show();
    const QImage image = sheet.grab().toImage();
    // A pixel counts as blue when its blue exceeds its red by more than 80. The dark view behind
    // the hovered button stays below that, with 72 - 45 = 27, and so does the sheet, with 250 -
    // 243 = 7, so only the image can pass. Positions are multiplied by the pixel ratio because the
    // grabbed image may have more than one pixel per point.
    const auto showsBlue = [&](const QWidget* button) {
        const QPoint origin = button->mapTo(&sheet, QPoint());
        for (int y = 0; y < button->height(); ++y) {
            for (int x = 0; x < std::min(24, button->width()); ++x) {
                const QColor c = image.pixelColor((origin + QPoint(x, y)) * image.devicePixelRatio());
                if (c.blue() > c.red() + 80)
                    return true;
            }
        }
        return false;
    };
    // The boxes stand in the order of the states above: off, on, mixed.
    EXPECT_FALSE(showsBlue(boxes[0]));
    EXPECT_TRUE(showsBlue(boxes[1]));
    EXPECT_TRUE(showsBlue(boxes[2]));
    EXPECT_TRUE(showsBlue(tracking));
}

} // namespace ButtonCellsAndSmallButtonsTestFile
