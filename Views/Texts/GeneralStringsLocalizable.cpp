#include "Views/Texts/GeneralStringsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

QString GeneralStringsLocalizable::revealInFinderButtonToolTip()
{
    return CatalogueText::text(
        kTableName, QStringLiteral("RevealInFinderButton_ToolTip"), QStringLiteral("Reveal in Finder"));
}
