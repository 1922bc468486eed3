/*
 * Exercises the custom button and its subclasses on three levels: the content-size formula alone,
 * single buttons, and a rendered sheet of buttons. Most buttons go through the same path: font and
 * title are set, then awakeFromNib applies the look that the subclass brings. The checks then read
 * the style, the attributed title and the size hint that result. The last test arranges buttons in
 * a grid, saves a screenshot and compares sampled pixels, so it also covers what is really
 * painted.
 */
#include <gtest/gtest.h>

#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Support/Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace CustomButtonTestFile {

using M = CustomButtonStyleDefaultModifier;

namespace {

// A button as an interface file would leave it, then loaded.
template <class Button> std::unique_ptr<Button> loaded(const QString& title, double fontSize = 14)
{
    // awakeFromNib comes last because it turns the plain title and the font already set into the
    // styled title. Tests that need to see the state before that step build the button themselves.
    auto button = std::make_unique<Button>();
    button->setFont(NSFontOpenSans::openSansWithSize(fontSize));
    button->setTitle(title);
    button->awakeFromNib();
    return button;
}

// Fills just the four fields that the size formula is tested with. Left at their defaults, the
// last two mean no extra width and no minimum, so a case names them only when it depends on them.
CustomButtonStyle styleWith(double head, double tail, double increase = 0, std::optional<double> minimum = {})
{
    CustomButtonStyle style;
    style.headIndent = head;
    style.tailIndent = tail;
    style.horizontalContentSizeIncrease = increase;
    style.minContentWidth = minimum;
    return style;
}

} // namespace

TEST(CustomButton, ContentWidthArithmetic)
{
    using P = CustomButton::ImagePosition;
    // With a title shown, the width is the title plus both indents, the increase and a fixed 4,
    // rounded up: 40.3 + 20 + 20 + 4 = 84.3 gives 85. An image on the left adds its width. The
    // minimum is applied after the increase: 50 + 16 + 3 + 4 + 4 = 77 is raised to 80, whereas
    // adding the increase last would give 84. An image alone ignores title, indents and the fixed
    // 4: 44 + 14 = 58.
    const struct {
        const char* what;
        QSizeF title;
        // Heights depend on the position too: an image above adds to the title, 20 + 17 = 37,
        // while one beside or behind it gives the larger of the two, as 30 against 17. A
        // fractional height is rounded up, 16.4 to 17.
        std::optional<QSizeF> image;
        P position;
        CustomButtonStyle style;
        QSizeF expected;
    } cases[] = {
        { "indents 20/20", { 40.3, 17 }, {}, P::ImageOverlaps, styleWith(20, 20), { 85, 17 } },
        { "narrow title, minimum 165", { 30, 17 }, {}, P::ImageOverlaps, styleWith(20, 20, 0, 165), { 165, 17 } },
        { "wide title, minimum 165", { 200, 17 }, {}, P::ImageOverlaps, styleWith(20, 20, 0, 165), { 244, 17 } },
        { "image left, plus 4 before the minimum", { 50, 17 }, QSizeF(16, 16), P::ImageLeft, styleWith(3, 0, 4, 80),
            { 80, 17 } },
        { "image left, plus 4", { 80, 17 }, QSizeF(16, 20), P::ImageLeft, styleWith(3, 0, 4), { 107, 20 } },
        { "image only", { 80, 17 }, QSizeF(44, 22), P::ImageOnly, styleWith(10, 10, 14, 30), { 58, 22 } },
        { "image above", { 40, 17 }, QSizeF(60, 20), P::ImageAbove, styleWith(0, 0), { 60, 37 } },
        { "image overlaps", { 40, 17 }, QSizeF(30, 30), P::ImageOverlaps, styleWith(5, 5), { 54, 30 } },
        { "margins in order 20/10", { 10.2, 16.4 }, {}, P::ImageOverlaps, styleWith(20, 10), { 45, 17 } },
    };
    // The function takes plain sizes and a style, with no widget or font involved, so the expected
    // numbers do not depend on the fonts of the machine.
    for (const auto& c : cases)
        EXPECT_EQ(CustomButton::contentSize(c.title, c.image, c.position, c.style), c.expected) << c.what;
}

// Titles are plain text, though Qt reads both samples specially elsewhere: "<b>A" could pass for
// rich text and "&" marks a shortcut key in a button's text. A single run shows that the tag did
// not split the title into differently formatted parts.
TEST(CustomButton, TitlesShowAsTyped)
{
    auto button = loaded<CustomFirstButtonInSelectedFiles>("<b>A");
    EXPECT_EQ(button->attributedTitle().string(), "<b>A");
    EXPECT_EQ(button->attributedAlternateTitle().string(), "<b>A");
    EXPECT_EQ(button->attributedTitle().runs().size(), 1);
    // This title is set after loading, so the path that restyles a changed title must keep the
    // ampersand as well.
    button->setTitle("Tom & Jerry");
    EXPECT_EQ(button->attributedTitle().string(), "Tom & Jerry");
}

// Setting a title must not bring in the look early. The same button is read before and after
// awakeFromNib: the string stays the same, while colour, font and background image arrive with the
// load.
TEST(CustomButton, StaysUnstyledUntilLoaded)
{
    // Built directly and not through loaded, which would already have called awakeFromNib.
    CustomFirstButtonInSelectedFiles button;
    button.setTitle("Remove");
    EXPECT_FALSE(button.isLoaded());
    // Only the platform's plain title: no colour of the look yet.
    EXPECT_EQ(button.attributedTitle().string(), "Remove");
    // The colour is an optional attribute, so "not styled" is an absent value and not some default
    // colour.
    EXPECT_FALSE(button.attributedTitle().attributesAt(0).foregroundColor.has_value());
    EXPECT_EQ(button.title(), "Remove");
    button.setFont(NSFontOpenSans::openSansWithSize(14));
    button.awakeFromNib();
    EXPECT_EQ(button.attributedTitle().string(), "Remove");
    EXPECT_EQ(button.attributedTitle().attributesAt(0).foregroundColor, Platform::Color::white());
    EXPECT_EQ(button.attributedTitle().attributesAt(0).font, NSFontOpenSans::openSansWithSize(14));
    EXPECT_EQ(button.image(), Platform::Image::named("CustomButtonBlueBG1"));
}

// The button keeps an enabled state of its own and leaves Qt's flag on. Its look and its reaction
// to clicks must therefore both follow its own state, as Qt will not block the mouse for it.
TEST(CustomButton, ItsOwnEnabledStateDimsAndSwallowsClicks)
{
    auto button = loaded<CustomButton>("Go");
    button->resize(80, 30);
    QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    // QWidget::isEnabled is not virtual, so the qualified call reads Qt's flag, while the line
    // above reads the button's own. Code that holds the button as a plain QWidget gets Qt's
    // answer.
    EXPECT_TRUE(button->QWidget::isEnabled());
    EXPECT_EQ(button->alphaValue(), 0.5);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    button->setEnabled(true);
    EXPECT_EQ(button->alphaValue(), 1.0);
    // The count goes from 0 to 1, not 2: the click made while disabled is dropped and not
    // delivered later.
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(CustomButton, ModifiersAccumulateAndTheSizeFollows)
{
    auto button = loaded<CustomButton>("Uninstall");
    const QSizeF before = button->intrinsicContentSize();
    // Without margins the width is the measured title plus the fixed 4, rounded up. The title is
    // measured here, so no width of a particular font is written into the test.
    EXPECT_EQ(before.width(), std::ceil(button->attributedTitle().size().width() + 4));
    button->applyModifier(M(M::textMargin20));
    // A margin of 20 on each side adds exactly 40, since whole numbers do not change the rounding.
    EXPECT_EQ(button->intrinsicContentSize().width(), before.width() + 40);
    button->applyModifier(M(M::minWidth320));
    // The minimum replaces the width here because the title with its margins is narrower than 320.
    EXPECT_EQ(button->intrinsicContentSize().width(), 320);
    // The second modifier changed the minimum only; the indent from the first one is still in the
    // style.
    EXPECT_EQ(button->style()->headIndent, 20);
    EXPECT_EQ(button->sizeHint(), QSize(320, int(button->intrinsicContentSize().height())));
}

// The size is kept while the title stays (an enabled state changes only the
// look) and follows each new title, also back to an earlier one.
TEST(CustomButton, TheSizeFollowsTheTitleAndOutlivesAChangeOfTheEnabledState)
{
    auto button = loaded<CustomButton>("Go");
    const QSize shortTitle = button->sizeHint();
    button->setTitle("Go somewhere far away");
    const QSize longTitle = button->sizeHint();
    EXPECT_GT(longTitle.width(), shortTitle.width());
    EXPECT_EQ(longTitle.width(), int(std::ceil(button->attributedTitle().size().width() + 4)));
    button->setEnabled(false);
    EXPECT_EQ(button->sizeHint(), longTitle);
    // The button is still disabled at this point, so the earlier title has to give its earlier
    // size whatever the enabled state is.
    button->setTitle("Go");
    EXPECT_EQ(button->sizeHint(), shortTitle);
    // No image was set on this button, so choosing the position without an image must leave the
    // size alone.
    button->setImagePosition(Platform::Button::ImagePosition::NoImage);
    EXPECT_EQ(button->sizeHint(), shortTitle);
}

// One row for each look: text colour, indents, minimum width and background image. A new subclass,
// or a changed colour or margin, needs its row here updated by hand.
TEST(CustomButton, SubclassesWearTheirLooks)
{
    const Platform::Color white = Platform::Color::white();
    const Platform::Color link = NSColorExtra::colorWithHexString("4F6BB3");
    const Platform::Color common = NSColorExtra::commonTextColor();
    const struct {
        const char* name;
        // The row owns its button through the base class pointer. It was loaded as its own
        // subclass before the conversion, so the subclass's look is the one applied.
        std::unique_ptr<CustomButton> button;
        Platform::Color color;
        double head;
        double tail;
        // Left empty where the look sets no minimum, which the comparison tells apart from a
        // minimum of 0.
        std::optional<double> minimum;
        // A null pointer means that the button must have no image, and the loop then compares with
        // an empty Platform::Image.
        const char* image;
    } cases[] = {
        { "CustomFirstButtonInSelectedFiles", loaded<CustomFirstButtonInSelectedFiles>("Remove"), white, 20, 20, {},
            "CustomButtonBlueBG1" },
        { "CustomSecondButtonInSelectedFiles", loaded<CustomSecondButtonInSelectedFiles>("Cancel"),
            NSColorExtra::colorWithHexString("2c5889"), 20, 20, {}, "CustomButtonWhiteBG1" },
        { "CustomRemoveButtonInBottomBar", loaded<CustomRemoveButtonInBottomBar>("Remove"), white, 20, 20, {},
            "CustomButtonBlueBG1" },
        { "CustomCheckboxInSelectedFiles", loaded<CustomCheckboxInSelectedFiles>("Keep"), Platform::Color::black(), 3,
            0, {}, nullptr },
        { "SupportDialogCheckbox", loaded<SupportDialogCheckbox>("Agree"), Platform::Color::black(), 3, 0, {},
            nullptr },
        { "CustomFirstButtonInHelperMessage", loaded<CustomFirstButtonInHelperMessage>("Yes"), white, 20, 20, {},
            "CustomButtonBlueBG1" },
        { "CustomSecondButtonInHelperMessage", loaded<CustomSecondButtonInHelperMessage>("No"),
            NSColorExtra::colorWithHexString("2c5889"), 20, 20, {}, "CustomButtonWhiteBG1" },
        { "SupportDialogCustomButton", loaded<SupportDialogCustomButton>("Send"), common, 20, 20, {}, nullptr },
        { "RateFeedbackCustomButton", loaded<RateFeedbackCustomButton>("Feedback"), Platform::Color::black(), 20, 20,
            {}, nullptr },
        { "ConfirmAccessToHomeFolderButton", loaded<ConfirmAccessToHomeFolderButton>("Allow", 16), white, 20, 20, 165,
            "CustomButtonBlueBG2" },
        { "RateFirstScreenButton", loaded<RateFirstScreenButton>("Rate", 15), white, 20, 20, 135, nullptr },
        { "ShowApplicationBottomBarButton", loaded<ShowApplicationBottomBarButton>("Show"),
            NSColorExtra::colorWithHexString("386393"), 20, 20, {}, nullptr },
        { "RateMeButton", loaded<RateMeButton>("Rate me"), Platform::Color::black(), 20, 20, {}, nullptr },
        { "OneClickUninstallButton", loaded<OneClickUninstallButton>("Uninstall", 12),
            NSColorExtra::colorWithHexString("214f80"), 10, 10, {}, "btn_AppUninstall" },
        { "NewItemBadgeButton", loaded<NewItemBadgeButton>("New", 11), white, 7, 7, {}, "NewItemBadgeBG" },
        { "ShowSystemDaemonsInAppDepExtensionsCustomButton",
            loaded<ShowSystemDaemonsInAppDepExtensionsCustomButton>("Show system daemons", 13), link, 20, 20, {},
            nullptr },
        { "ShowCoreExtensionsInAppListExtensionsCustomButton",
            loaded<ShowCoreExtensionsInAppListExtensionsCustomButton>("Show core extensions"), link, 20, 20, 220,
            nullptr },
        { "FullDiskAccesButton", loaded<FullDiskAccesButton>("Full Disk Access"), link, 20, 20, {}, nullptr },
        { "AppsListFilterCustomButton", loaded<AppsListFilterCustomButton>("All"), common, 0, 0, {}, nullptr },
        { "BackToScanResultsCustomButton", loaded<BackToScanResultsCustomButton>("Back"), common, 0, 0, {}, nullptr },
        { "SelectSeviceFilesCustomButton", loaded<SelectSeviceFilesCustomButton>("Reset"), common, 0, 0, {}, nullptr },
        { "SelectAllFilesCustomButton", loaded<SelectAllFilesCustomButton>("Select All"), common, 0, 0, {}, nullptr },
        { "ExtensionsSelectAllCustomButton", loaded<ExtensionsSelectAllCustomButton>("Select All"), common, 0, 0, {},
            nullptr },
        { "ExtensionsSortTypeCustomButton", loaded<ExtensionsSortTypeCustomButton>("Name"), common, 0, 0, {}, nullptr },
        { "UnremovedHintButton", loaded<UnremovedHintButton>("Why?"),
            Platform::Color::fromFloats(106 / 255.0f, 112 / 255.0f, 133 / 255.0f, 1), 13, 13, {}, nullptr },
        { "UnremovedHintButtonWithIcon", loaded<UnremovedHintButtonWithIcon>("Why?"),
            Platform::Color::fromFloats(106 / 255.0f, 112 / 255.0f, 133 / 255.0f, 1), 13, 32, {}, nullptr },
        { "WatcherOfferNoCustomButton", loaded<WatcherOfferNoCustomButton>("Not now"),
            NSColorExtra::colorWithHexString("6B7086"), 15, 15, {}, "CustomButtonBG103" },
        { "WatcherOfferYesCustomButton", loaded<WatcherOfferYesCustomButton>("Remove"), link, 15, 15, {},
            "CustomButtonBG104" },
        { "LinkCustomButton", loaded<LinkCustomButton>("Learn more", 13), Platform::Color::blue(), 0, 0, {}, nullptr },
    };
    for (const auto& c : cases) {
        const CustomButtonStyle& style = *c.button->style();
        EXPECT_EQ(style.textColor, c.color) << c.name;
        EXPECT_EQ(style.headIndent, c.head) << c.name;
        EXPECT_EQ(style.tailIndent, c.tail) << c.name;
        EXPECT_EQ(style.minContentWidth, c.minimum) << c.name;
        EXPECT_EQ(c.button->image(), c.image ? Platform::Image::named(c.image) : Platform::Image()) << c.name;
        // The colour is checked a second time in the title itself, because a style could hold the
        // right colour without it having reached the text.
        EXPECT_EQ(c.button->attributedTitle().attributesAt(0).foregroundColor, c.color) << c.name;
    }
}

TEST(CustomButton, LinkTitlesAreUnderlinedBlueAndLifted)
{
    auto button = loaded<LinkCustomButton>("Learn more", 13);
    // The attributes are those of the first character. The offset of 2 raises the text, and it is
    // compared as a float because that is how the expected value is written.
    const auto attributes = button->attributedTitle().attributesAt(0);
    EXPECT_EQ(attributes.underlineStyle, 1);
    EXPECT_EQ(attributes.foregroundColor, Platform::Color::blue());
    EXPECT_EQ(attributes.baselineOffset, 2.0f);
}

// Setting the images must not undo the margins of the look, so indents, increase and alternate
// image are read from the same button. The alternate title has its own colour, white, where the
// normal title uses 214f80.
TEST(CustomButton, OneClickUninstallTakesItsImagesAfterItsLook)
{
    auto button = loaded<OneClickUninstallButton>("Uninstall", 12);
    EXPECT_EQ(button->style()->headIndent, 10);
    EXPECT_EQ(button->style()->tailIndent, 10);
    EXPECT_EQ(button->style()->horizontalContentSizeIncrease, 14);
    EXPECT_EQ(button->alternateImage(), Platform::Image::named("btn_AppUninstall_click"));
    EXPECT_EQ(button->attributedAlternateTitle().attributesAt(0).foregroundColor, Platform::Color::white());
}

TEST(CustomButton, SheetOfButtonsScreenshot)
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, NSColorExtra::welcomeBackgroundColor());
    sheet.setPalette(palette);
    // The layout is installed on the sheet from the start, so each widget added to it becomes a
    // child of the sheet and is deleted with it. That is why the buttons below are created with a
    // bare new and never deleted here.
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    int row = 0;
    // Does the same steps as loaded, then puts a label and the button in the next grid row. It
    // returns the button so that the caller can change its state or sample its colour later.
    auto add = [&](const char* label, CustomButton* button, const QString& title, double size, int height = 32) {
        button->setFont(NSFontOpenSans::openSansWithSize(size));
        button->setTitle(title);
        button->awakeFromNib();
        // The hint is read after awakeFromNib, when the margins and minimum width are already part
        // of it. The height is the caller's choice, since the hint covers only the content.
        button->setFixedSize(button->sizeHint().width(), height);
        auto* name = new QLabel(QString::fromUtf8(label));
        name->setFont(NSFontOpenSans::openSansWithSize(12));
        grid->addWidget(name, row, 0);
        grid->addWidget(button, row, 1, Qt::AlignLeft);
        ++row;
        return button;
    };
    auto* first = add("CustomFirstButtonInSelectedFiles", new CustomFirstButtonInSelectedFiles, "Remove", 14);
    auto* second = add("CustomSecondButtonInSelectedFiles", new CustomSecondButtonInSelectedFiles, "Cancel", 14);
    auto* pressed = add("… pressed", new CustomFirstButtonInSelectedFiles, "Remove", 14);
    // Holds the button in its pressed look without a mouse event, so it is still pressed when the
    // sheet is grabbed.
    pressed->setDown(true);
    // This subclass uses the same blue background image as the first button, so their brightness
    // can be compared even though the classes differ.
    auto* disabled = add("… disabled", new CustomRemoveButtonInBottomBar, "Remove", 14);
    disabled->setEnabled(false);
    add("ConfirmAccessToHomeFolderButton", new ConfirmAccessToHomeFolderButton, "Allow Access", 16, 44);
    add("WatcherOfferYesCustomButton", new WatcherOfferYesCustomButton, "Remove Leftovers", 14);
    add("WatcherOfferNoCustomButton", new WatcherOfferNoCustomButton, "Not Now", 14);
    add("OneClickUninstallButton", new OneClickUninstallButton, "Uninstall", 12, 22);
    auto* checkbox = new CustomCheckboxInSelectedFiles;
    // Image, position and alignment are set before add runs, because add fixes the width from the
    // size hint and the image on the left has to be counted in it.
    checkbox->setImage(Platform::Image::named("checkbox1"));
    checkbox->setImagePosition(CustomButton::ImagePosition::ImageLeft);
    checkbox->setAlignment(Platform::TextAlignment::Left);
    add("CustomCheckboxInSelectedFiles", checkbox, "Keep service files", 13, 20);
    add("LinkCustomButton", new LinkCustomButton, "Learn more", 13, 20);
    add("FullDiskAccesButton", new FullDiskAccesButton, "Grant Full Disk Access", 14, 24);
    add("SelectAllFilesCustomButton", new SelectAllFilesCustomButton, "Select All", 14, 24);
    add("UnremovedHintButton", new UnremovedHintButton, "Why can’t this be removed?", 12, 22);
    sheet.resize(sheet.sizeHint());
    const QString path = ViewsTestSupport::saveScreenshot(sheet, "controls-buttons");
    EXPECT_FALSE(path.isEmpty());

    // What the picture shows: every title fits its button, the first button
    // is blue, the second light; pressed is darker and disabled paler than
    // the button at rest (sampled inside the left edge, away from the text).
    sheet.show();
    const QImage image = sheet.grab().toImage();
    const auto colourOf = [&](const CustomButton* button) {
        const QPoint inside = button->mapTo(&sheet, QPoint(6, button->height() / 2));
        // The grabbed image is in device pixels, while mapTo gives logical ones. At a ratio of 2
        // the point (150, 40) is read at (300, 80); without the factor the sample would land on
        // another place.
        return image.pixelColor(inside * image.devicePixelRatio());
    };
    for (const CustomButton* button : sheet.findChildren<CustomButton*>()) {
        // Adds the title to any failure message inside the loop, as the check alone would not tell
        // which button is too narrow.
        SCOPED_TRACE(button->title().toStdString());
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->title()));
    }
    const QColor rest = colourOf(first);
    EXPECT_GT(rest.blue(), rest.red() + 60) << rest.name().toStdString();
    // The margins keep small rendering differences from deciding the result. With a resting
    // lightness of 120, pressed must be below 110 and disabled above 140.
    EXPECT_LT(colourOf(pressed).lightness(), rest.lightness() - 10);
    EXPECT_GT(colourOf(disabled).lightness(), rest.lightness() + 20);
    const QColor light = colourOf(second);
    EXPECT_GT(light.lightness(), 200) << light.name().toStdString();
}

} // namespace CustomButtonTestFile
