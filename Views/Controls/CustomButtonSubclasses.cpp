/*
 * Gives each button class its look by defining its styleModifier(), which CustomButton calls while
 * loading. Most classes return a shared predefined look, and a few a single edit made for the
 * call. Two classes also extend awakeFromNib to add images, which has to happen after the base
 * class has loaded the button.
 */
#include "Views/Controls/CustomButtonSubclasses.h"

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"

using Look = CustomButtonStyleDefaultModifier;

namespace {

// The pointer is built on an empty owner, so it is non-null but counts no references and deletes
// nothing. Pass only looks that live as long as the process: a temporary would be gone before the
// pointer is used.
std::shared_ptr<const CustomButtonStyleModifier> share(const CompoundCustomButtonStyleModifier& look)
{
    // The looks are process-wide and never change; hand out a reference.
    return std::shared_ptr<const CustomButtonStyleModifier>(std::shared_ptr<void>(), &look);
}

// Unlike share(), this makes a new object at each call, and the returned pointer owns it.
std::shared_ptr<const CustomButtonStyleModifier> edit(Look::Case editCase)
{
    return std::make_shared<Look>(editCase);
}

} // namespace

// The result expression is evaluated at each call of styleModifier(), not once at start-up. It
// must hold no comma outside parentheses, or the preprocessor would take it for a further
// argument.
#define BRISKO_STYLE(Name, result)                                                                                     \
    std::shared_ptr<const CustomButtonStyleModifier> Name::styleModifier() const                                       \
    {                                                                                                                  \
        return result;                                                                                                 \
    }

BRISKO_STYLE(CustomFirstButtonInSelectedFiles, share(Look::blueButtonStyle()))
BRISKO_STYLE(CustomSecondButtonInSelectedFiles, share(Look::lightGrayButtonStyle()))
BRISKO_STYLE(CustomCheckboxInSelectedFiles, share(Look::checkboxStyle()))
BRISKO_STYLE(CustomRemoveButtonInBottomBar, share(Look::blueButtonStyle()))
BRISKO_STYLE(SupportDialogCheckbox, share(Look::supportDialogCheckboxStyle()))
BRISKO_STYLE(CustomFirstButtonInHelperMessage, share(Look::blueButtonStyle()))
BRISKO_STYLE(CustomSecondButtonInHelperMessage, share(Look::lightGrayButtonStyle()))
BRISKO_STYLE(SupportDialogCustomButton, share(Look::commonTextButtonStyle()))
BRISKO_STYLE(RateFeedbackCustomButton, share(Look::plainButtonStyle()))
BRISKO_STYLE(ConfirmAccessToHomeFolderButton, share(Look::largeBlueButtonStyle()))
BRISKO_STYLE(RateFirstScreenButton, share(Look::rateFirstScreenButtonStyle()))
BRISKO_STYLE(ShowApplicationBottomBarButton, share(Look::showAppButtonStyle()))
BRISKO_STYLE(RateMeButton, edit(Look::textMargin20))
BRISKO_STYLE(OneClickUninstallButton, edit(Look::oneClickUninstallButton))
BRISKO_STYLE(NewItemBadgeButton, edit(Look::newItemBadgeButton))
BRISKO_STYLE(ShowSystemDaemonsInAppDepExtensionsCustomButton, share(Look::systemDaemonsLinkStyle()))
BRISKO_STYLE(ShowCoreExtensionsInAppListExtensionsCustomButton, share(Look::coreExtensionsLinkStyle()))
BRISKO_STYLE(FullDiskAccesButton, share(Look::fullDiskAccessLinkStyle()))
BRISKO_STYLE(AppsListFilterCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(BackToScanResultsCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(SelectSeviceFilesCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(SelectAllFilesCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(ExtensionsSelectAllCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(ExtensionsSortTypeCustomButton, share(Look::listControlButtonStyle()))
BRISKO_STYLE(UnremovedHintButton, share(Look::unremovableHintStyle()))
BRISKO_STYLE(UnremovedHintButtonWithIcon, share(Look::unremovableHintWithIconStyle()))
BRISKO_STYLE(WatcherOfferNoCustomButton, share(Look::watcherOfferNoStyle()))
BRISKO_STYLE(WatcherOfferYesCustomButton, share(Look::watcherOfferYesStyle()))
BRISKO_STYLE(LinkCustomButton, share(Look::linkStyle()))

#undef BRISKO_STYLE

void NewItemBadgeButton::awakeFromNib()
{
    // The base class copies the button's current image into the style, so an image edit applied
    // before this call would be overwritten. It also marks the button loaded, without which the
    // edit below would not show.
    CustomButton::awakeFromNib();
    applyModifier(Look::withCustomImage(Platform::Image::named(QStringLiteral("NewItemBadgeBG"))));
}

void OneClickUninstallButton::awakeFromNib()
{
    CustomButton::awakeFromNib();
    // Grouping the three edits means one applyModifier call, and so one refresh of the button
    // instead of three. They come on top of the edit from styleModifier(), which the base call has
    // already run.
    const CompoundCustomButtonStyleModifier images { Look::textMargin10,
        Look::withCustomImage(Platform::Image::named(QStringLiteral("btn_AppUninstall"))),
        Look::withCustomAlternateImage(Platform::Image::named(QStringLiteral("btn_AppUninstall_click"))) };
    applyModifier(images);
}
