#pragma once

#include "Platform/UI/ParagraphStyle.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"

#include <memory>

// The markup bridges several screens share, each configured once with the
// look of one kind of label. Each is made on first use and kept; a setter
// replaces it for every later reader.
class MarkupTextStyles {
public:
    // A new copy of the program's default paragraph style (no tightening
    // before truncation).
    static Platform::ParagraphStyle defaultParagraph();

    static std::shared_ptr<MarkupTextBridge> bottomBarStatusLabel();
    static void setBottomBarStatusLabel(std::shared_ptr<MarkupTextBridge> bridge);
    static std::shared_ptr<MarkupTextBridge> grandAccessMarkupBridge();
    static void setGrandAccessMarkupBridge(std::shared_ptr<MarkupTextBridge> bridge);
    static std::shared_ptr<MarkupTextBridge> rateDialogRemindMeLaterBridge();
    static void setRateDialogRemindMeLaterBridge(std::shared_ptr<MarkupTextBridge> bridge);
    static std::shared_ptr<MarkupTextBridge> welcomeScreenLabelUnderTitleStyle();
    static void setWelcomeScreenLabelUnderTitleStyle(std::shared_ptr<MarkupTextBridge> bridge);
    static std::shared_ptr<MarkupTextBridge> welcomeScreenClickConfirmStyle();
    static void setWelcomeScreenClickConfirmStyle(std::shared_ptr<MarkupTextBridge> bridge);
    static std::shared_ptr<MarkupTextBridge> supportedDocumentTypesNameStyle();
    static void setSupportedDocumentTypesNameStyle(std::shared_ptr<MarkupTextBridge> bridge);
};
