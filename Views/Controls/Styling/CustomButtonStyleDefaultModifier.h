/*
 * Declares a button style edit as a small value: a case number plus an image that matters for two
 * cases only. Callers make one from a bare case or, for an image, through the two static
 * factories, and apply it through the base class's modify(). The static look functions return
 * references to shared constant compounds, so a caller must not expect a copy of its own.
 */
#pragma once

#include "Platform/UI/Image.h"
#include "Views/Controls/Styling/CustomButtonStyleModifier.h"

// A declaration is enough here because the looks are returned by reference; code that uses a look
// needs the full type.
class CompoundCustomButtonStyleModifier;

// The predefined edits of a button style, and the shared looks the button
// classes wear. Each edit sets the fields of its case and no others.
class CustomButtonStyleDefaultModifier : public CustomButtonStyleModifier {
public:
    // Numbered 0 to 45 in declaration order; the two image cases carry an
    // image and have no number.
    enum Case : int {
        // The later values follow from position, so inserting or moving a name renumbers those
        // after it. New plain cases belong after singleUnderline.
        openSans13 = 0,
        openSans14,
        openSans15,
        openSans16,
        horizontalContentSizePlus4,
        textMargin40,
        textMargin20,
        textMargin15,
        textMargin10,
        textMargin20_10,
        minWidth80,
        minWidth105,
        minWidth135,
        minWidth165,
        minWidth320,
        minWidth220,
        whiteText,
        blackText,
        blueBG1,
        NSColorBlueText,
        blueText,
        textColor4F6BB3,
        textColor6B7086,
        textColorB2F1FF,
        whiteBG1,
        lightGrayWithWhiteCklickedStateAndBlueBorderBG1,
        commonText,
        darkGreyBG1,
        yellowText,
        yellowBG1,
        unremovableAlertButtonTitle,
        unremovableAlertButtonTitleWithIcon,
        blueBG2,
        fontBaselineOffset1,
        showAppButtonColor,
        oneClickUninstallButton,
        newItemBadgeButton,
        checkboxLeadingSpacing,
        checkboxLeadingSpacing5,
        darkCellBackground,
        bg102,
        bg103,
        bg104,
        bg105,
        bg106,
        singleUnderline,
        // Starting at 1000 keeps these two, 1000 and 1001, clear of the running numbers, which can
        // grow without colliding.
        customImage = 1000,
        customAlternateImage,
    };

    // An edit without a value.
    CustomButtonStyleDefaultModifier(Case editCase)
        : m_case(editCase)
    {
    }
    // The way to make an image case: the public constructor accepts the bare case too but leaves
    // the image default-constructed.
    static CustomButtonStyleDefaultModifier withCustomImage(const Platform::Image& image);
    static CustomButtonStyleDefaultModifier withCustomAlternateImage(const Platform::Image& image);

    Case editCase() const { return m_case; }
    // Meaningful for the two image cases; for the others it is a default-constructed image.
    const Platform::Image& carriedImage() const { return m_image; }
    void modify(CustomButtonStyle& style) const override;

    // The shared looks, each built once on first use.
    static const CompoundCustomButtonStyleModifier& blueButtonStyle();
    static const CompoundCustomButtonStyleModifier& lightGrayButtonStyle();
    static const CompoundCustomButtonStyleModifier& commonTextButtonStyle();
    static const CompoundCustomButtonStyleModifier& largeBlueButtonStyle();
    static const CompoundCustomButtonStyleModifier& rateFirstScreenButtonStyle();
    static const CompoundCustomButtonStyleModifier& plainButtonStyle();
    static const CompoundCustomButtonStyleModifier& showAppButtonStyle();
    static const CompoundCustomButtonStyleModifier& checkboxStyle();
    static const CompoundCustomButtonStyleModifier& supportDialogCheckboxStyle();
    static const CompoundCustomButtonStyleModifier& systemDaemonsLinkStyle();
    static const CompoundCustomButtonStyleModifier& coreExtensionsLinkStyle();
    static const CompoundCustomButtonStyleModifier& fullDiskAccessLinkStyle();
    static const CompoundCustomButtonStyleModifier& listControlButtonStyle();
    static const CompoundCustomButtonStyleModifier& unremovableHintStyle();
    static const CompoundCustomButtonStyleModifier& unremovableHintWithIconStyle();
    static const CompoundCustomButtonStyleModifier& watcherOfferNoStyle();
    static const CompoundCustomButtonStyleModifier& watcherOfferYesStyle();
    static const CompoundCustomButtonStyleModifier& linkStyle();
    static const CompoundCustomButtonStyleModifier& preferencesCheckboxButtonStyle();
    static const CompoundCustomButtonStyleModifier& preferencesToolBarButtonStyle();

private:
    // Private, so outside code can attach an image only through the factories, which pair it with
    // a case that reads it.
    CustomButtonStyleDefaultModifier(Case editCase, Platform::Image image)
        : m_case(editCase)
        , m_image(std::move(image))
    {
    }

    Case m_case;
    // Read by modify() in the two image cases only.
    Platform::Image m_image;
};
