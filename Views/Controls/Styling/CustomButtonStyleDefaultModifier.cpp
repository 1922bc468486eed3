/*
 * Edits a button style one case at a time and bundles such edits into shared looks. A modifier
 * holds a case and, for two of the cases, an image; its modify() turns the case into plain
 * assignments on the style it is given, helped by the small functions at the top. The look
 * functions further down list cases and hand out a compound built from them. The looks are
 * constants shared by their callers, while the style being edited belongs to the caller. Because
 * edits assign and do not accumulate, applying one twice gives the same style as applying it once.
 */
#include "Views/Controls/Styling/CustomButtonStyleDefaultModifier.h"

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyle.h"
#include "Views/Controls/Styling/NSColorExtra.h"

using Modifier = CustomButtonStyleDefaultModifier;

namespace {

// The callers below pass six digits without a leading number sign, in upper or lower case.
Platform::Color hex(const char* digits)
{
    return NSColorExtra::colorWithHexString(QString::fromLatin1(digits));
}

// Sets both indents together, so an earlier value on either side is lost. The cases that may
// change the head alone assign headIndent themselves.
void setMargins(CustomButtonStyle& style, double head, double tail)
{
    style.headIndent = head;
    style.tailIndent = tail;
}

// A background image and its pressed form, "<name>_click".
void setImages(CustomButtonStyle& style, const char* name)
{
    // For "CustomButtonBlueBG1" the second lookup asks for "CustomButtonBlueBG1_click", so a new
    // background needs both image names.
    const QString normal = QString::fromLatin1(name);
    style.image = Platform::Image::named(normal);
    style.alternateImage = Platform::Image::named(normal + QStringLiteral("_click"));
}

// Shared by the two unremovable cases so that their text colours cannot drift apart. It is close
// to the colour of textColor6B7086 but not equal: that one is 107, 112, 134.
Platform::Color unremovableHintColor()
{
    // The float divisor matters: 106 / 255 in whole numbers would be 0 and the colour would come
    // out black.
    return NSColorExtra::properColorWithRed(106 / 255.0f, 112 / 255.0f, 133 / 255.0f, 1.0f);
}

} // namespace

// The braces reach the private constructor that takes an image, so the case and its image are set
// together.
CustomButtonStyleDefaultModifier CustomButtonStyleDefaultModifier::withCustomImage(const Platform::Image& image)
{
    return { customImage, image };
}

// Works as withCustomImage does, but the image ends up in the style's alternateImage and the
// normal image is left alone.
CustomButtonStyleDefaultModifier CustomButtonStyleDefaultModifier::withCustomAlternateImage(
    const Platform::Image& image)
{
    return { customAlternateImage, image };
}

// Runs the one edit chosen at construction. When two edits write the same field, the one applied
// later wins: fontBaselineOffset1 after openSans14 leaves an offset of 1, the other way round 2. A
// value that matches no case leaves the style as it was.
void CustomButtonStyleDefaultModifier::modify(CustomButtonStyle& style) const
{
    switch (m_case) {
    // Both image cases copy m_image as it is. Built from the bare case, without the factory
    // functions, they would assign a default-constructed image.
    case customImage:
        style.image = m_image;
        break;
    case customAlternateImage:
        style.alternateImage = m_image;
        break;
    // The font faces come from the interface file; these only lift the
    // baseline.
    case openSans13:
    case openSans14:
    case openSans15:
    case openSans16:
        style.fontBaselineOffset = 2.0f;
        break;
    // The increase is set to 4, not raised by 4, so it also replaces the 14 of
    // oneClickUninstallButton.
    case horizontalContentSizePlus4:
        style.horizontalContentSizeIncrease = 4;
        break;
    case textMargin40:
        setMargins(style, 40, 40);
        break;
    case textMargin20:
        setMargins(style, 20, 20);
        break;
    case textMargin15:
        setMargins(style, 15, 15);
        break;
    case textMargin10:
        setMargins(style, 10, 10);
        break;
    // The only pure margin case with unequal sides: 20 at the head and 10 at the tail.
    case textMargin20_10:
        setMargins(style, 20, 10);
        break;
    case minWidth80:
        style.minContentWidth = 80;
        break;
    case minWidth105:
        style.minContentWidth = 105;
        break;
    case minWidth135:
        style.minContentWidth = 135;
        break;
    case minWidth165:
        style.minContentWidth = 165;
        break;
    case minWidth320:
        style.minContentWidth = 320;
        break;
    case minWidth220:
        style.minContentWidth = 220;
        break;
    case whiteText:
        style.textColor = Platform::Color::white();
        break;
    case blackText:
        style.textColor = Platform::Color::black();
        break;
    case blueBG1:
        setImages(style, "CustomButtonBlueBG1");
        break;
    case NSColorBlueText:
        style.textColor = Platform::Color::blue();
        break;
    case blueText:
        style.textColor = hex("2c5889");
        break;
    case textColor4F6BB3:
        style.textColor = hex("4F6BB3");
        break;
    case textColor6B7086:
        style.textColor = hex("6B7086");
        break;
    case textColorB2F1FF:
        style.textColor = hex("B2F1FF");
        break;
    case whiteBG1:
        // The white images with their roles exchanged.
        style.alternateImage = Platform::Image::named(QStringLiteral("CustomButtonWhiteBG1"));
        // The normal state shows the "_click" image here, so setImages, which pairs the names the
        // other way, cannot be used.
        style.image = Platform::Image::named(QStringLiteral("CustomButtonWhiteBG1_click"));
        break;
    // Uses the same two images as whiteBG1 in the usual order, the plain one for the normal state.
    case lightGrayWithWhiteCklickedStateAndBlueBorderBG1:
        setImages(style, "CustomButtonWhiteBG1");
        break;
    case commonText:
        style.textColor = NSColorExtra::commonTextColor();
        break;
    case darkGreyBG1:
        setImages(style, "CustomButtonDarkGreyBG1");
        break;
    case yellowText:
        style.textColor = NSColorExtra::properColorWithRed(1.0f, 249 / 255.0f, 152 / 255.0f, 1.0f);
        break;
    case yellowBG1:
        setImages(style, "CustomButtonYellowBG1");
        break;
    case unremovableAlertButtonTitle:
        style.textColor = unremovableHintColor();
        setMargins(style, 13, 13);
        break;
    // Differs from the case above in the tail indent alone: 32 instead of 13, which leaves 19 more
    // at that end.
    case unremovableAlertButtonTitleWithIcon:
        style.textColor = unremovableHintColor();
        setMargins(style, 13, 32);
        break;
    case blueBG2:
        setImages(style, "CustomButtonBlueBG2");
        break;
    case fontBaselineOffset1:
        style.fontBaselineOffset = 1.0f;
        break;
    case showAppButtonColor:
        style.textColor = hex("386393");
        break;
    // A whole look in one case: it writes both text colours, both indents, the size increase and
    // the baseline. Combined with a margin or baseline case, the order decides which value stays.
    case oneClickUninstallButton:
        style.textColor = hex("214f80");
        style.alternateTextColor = Platform::Color::white();
        setMargins(style, 10, 10);
        style.horizontalContentSizeIncrease = 14;
        style.fontBaselineOffset = 3.0f;
        break;
    case newItemBadgeButton:
        style.textColor = Platform::Color::white();
        setMargins(style, 7, 7);
        style.backgroundStyle = CustomButtonStyle::BackgroundStyleNormal;
        break;
    // Only the head indent changes; a tail indent set by another edit survives.
    case checkboxLeadingSpacing:
        style.headIndent = 3;
        break;
    case checkboxLeadingSpacing5:
        style.headIndent = 5;
        break;
    case darkCellBackground:
        style.backgroundStyle = CustomButtonStyle::BackgroundStyleEmphasized;
        break;
    case bg102:
        setImages(style, "CustomButtonBG102");
        break;
    case bg103:
        setImages(style, "CustomButtonBG103");
        break;
    case bg104:
        setImages(style, "CustomButtonBG104");
        break;
    case bg105:
        setImages(style, "CustomButtonBG105");
        break;
    case bg106:
        setImages(style, "CustomButtonBG106");
        break;
    case singleUnderline:
        style.underlineStyle = 1;
        break;
    }
}

// Defines one look function. The static local is built on the first call, once even if threads
// race for it, and the returned reference stays good until the program's statics are destroyed.
// The case names resolve inside the member function, so they need no qualification.
#define BRISKO_LOOK(name, ...)                                                                                         \
    const CompoundCustomButtonStyleModifier& CustomButtonStyleDefaultModifier::name()                                  \
    {                                                                                                                  \
        static const CompoundCustomButtonStyleModifier look { __VA_ARGS__ };                                           \
        return look;                                                                                                   \
    }

// Within each look of this list no two cases write the same field, so the order of the names
// decides nothing. Adding a case that overlaps another, such as a second margin, would make the
// order matter.
BRISKO_LOOK(blueButtonStyle, openSans14, whiteText, blueBG1, textMargin20)
BRISKO_LOOK(lightGrayButtonStyle, openSans14, blueText, lightGrayWithWhiteCklickedStateAndBlueBorderBG1, textMargin20)
BRISKO_LOOK(commonTextButtonStyle, openSans14, commonText, textMargin20)
BRISKO_LOOK(largeBlueButtonStyle, openSans16, whiteText, blueBG2, minWidth165, textMargin20)
BRISKO_LOOK(rateFirstScreenButtonStyle, openSans15, whiteText, textMargin20, minWidth135)
BRISKO_LOOK(plainButtonStyle, openSans14, textMargin20)
BRISKO_LOOK(showAppButtonStyle, openSans14, showAppButtonColor, textMargin20)
BRISKO_LOOK(checkboxStyle, checkboxLeadingSpacing)
BRISKO_LOOK(systemDaemonsLinkStyle, openSans13, textColor4F6BB3, textMargin20)
BRISKO_LOOK(coreExtensionsLinkStyle, openSans14, textColor4F6BB3, textMargin20, minWidth220)
BRISKO_LOOK(fullDiskAccessLinkStyle, openSans14, textColor4F6BB3, textMargin20)
BRISKO_LOOK(listControlButtonStyle, openSans14, commonText)
BRISKO_LOOK(unremovableHintStyle, unremovableAlertButtonTitle)
BRISKO_LOOK(unremovableHintWithIconStyle, unremovableAlertButtonTitleWithIcon)
BRISKO_LOOK(watcherOfferNoStyle, openSans14, textMargin15, bg103, textColor6B7086)
BRISKO_LOOK(watcherOfferYesStyle, openSans14, textMargin15, bg104, textColor4F6BB3)
BRISKO_LOOK(linkStyle, openSans13, NSColorBlueText, singleUnderline)
BRISKO_LOOK(preferencesCheckboxButtonStyle, commonText, checkboxLeadingSpacing5)
BRISKO_LOOK(preferencesToolBarButtonStyle, commonText, horizontalContentSizePlus4, minWidth80)

#undef BRISKO_LOOK

const CompoundCustomButtonStyleModifier& CustomButtonStyleDefaultModifier::supportDialogCheckboxStyle()
{
    // A compound inside the compound.
    static const CompoundCustomButtonStyleModifier look(QList<CompoundCustomButtonStyleModifier::Member> {
        std::make_shared<Modifier>(openSans14), std::make_shared<CompoundCustomButtonStyleModifier>(checkboxStyle()) });
    // Built by hand because the macro lists plain cases, while this look takes a copy of
    // checkboxStyle() as a member. The result combines a baseline offset of 2 with a head indent
    // of 3.
    return look;
}
