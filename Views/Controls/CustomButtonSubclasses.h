#pragma once

#include "Views/Controls/CustomButton.h"

// The button classes that interface files name: each wears one predefined
// look (or a single predefined edit) and adds nothing else. They are
// declared together because each is a single override; the names are the
// ones the screens use.
#define BRISKO_CUSTOM_BUTTON_CLASS(Name)                                                                               \
    class Name : public CustomButton {                                                                                 \
    public:                                                                                                            \
        using CustomButton::CustomButton;                                                                              \
        std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const override;                               \
    };

BRISKO_CUSTOM_BUTTON_CLASS(CustomFirstButtonInSelectedFiles)
BRISKO_CUSTOM_BUTTON_CLASS(CustomSecondButtonInSelectedFiles)
BRISKO_CUSTOM_BUTTON_CLASS(CustomCheckboxInSelectedFiles)
BRISKO_CUSTOM_BUTTON_CLASS(CustomRemoveButtonInBottomBar)
BRISKO_CUSTOM_BUTTON_CLASS(SupportDialogCheckbox)
BRISKO_CUSTOM_BUTTON_CLASS(CustomFirstButtonInHelperMessage)
BRISKO_CUSTOM_BUTTON_CLASS(CustomSecondButtonInHelperMessage)
BRISKO_CUSTOM_BUTTON_CLASS(SupportDialogCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(RateFeedbackCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(ConfirmAccessToHomeFolderButton)
BRISKO_CUSTOM_BUTTON_CLASS(RateFirstScreenButton)
BRISKO_CUSTOM_BUTTON_CLASS(ShowApplicationBottomBarButton)
BRISKO_CUSTOM_BUTTON_CLASS(RateMeButton)
BRISKO_CUSTOM_BUTTON_CLASS(ShowSystemDaemonsInAppDepExtensionsCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(ShowCoreExtensionsInAppListExtensionsCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(FullDiskAccesButton)
BRISKO_CUSTOM_BUTTON_CLASS(AppsListFilterCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(BackToScanResultsCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(SelectSeviceFilesCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(SelectAllFilesCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(ExtensionsSelectAllCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(ExtensionsSortTypeCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(UnremovedHintButton)
BRISKO_CUSTOM_BUTTON_CLASS(UnremovedHintButtonWithIcon)
BRISKO_CUSTOM_BUTTON_CLASS(WatcherOfferNoCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(WatcherOfferYesCustomButton)
BRISKO_CUSTOM_BUTTON_CLASS(LinkCustomButton)

#undef BRISKO_CUSTOM_BUTTON_CLASS

// The "New" badge of a row: white text on a red pill ("NewItemBadgeBG"),
// which the edit alone does not draw.
class NewItemBadgeButton : public CustomButton {
public:
    using CustomButton::CustomButton;
    std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const override;
    void awakeFromNib() override;
};

// The one-click "Uninstall" button of the applications list: after its look
// it takes a 10-point margin and the images "btn_AppUninstall" and
// "btn_AppUninstall_click".
class OneClickUninstallButton : public CustomButton {
public:
    using CustomButton::CustomButton;
    std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const override;
    void awakeFromNib() override;
};
