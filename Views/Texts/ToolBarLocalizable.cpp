#include "Views/Texts/ToolBarLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(ToolBarLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString ToolBarLocalizable::newsTooltip()
{
    return fixedText("TooltipNews", "Oruvex News");
}

QString ToolBarLocalizable::helpDeskTooltip()
{
    return fixedText("TooltipHelpDesk", "Support");
}

QString ToolBarLocalizable::premiumSupportTooltip()
{
    return fixedText("TooltipPremiumSupport", "Premium Support");
}
