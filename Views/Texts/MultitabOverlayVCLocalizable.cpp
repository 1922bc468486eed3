/*
 * Supplies the tour's slide-switching hint by asking CatalogueText for it with this class's table
 * name, a key and the English wording.
 */
#include "Views/Texts/MultitabOverlayVCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        MultitabOverlayVCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString MultitabOverlayVCLocalizable::switchSlidesHint()
{
    return fixedText("SwitchSlidesHint", "Use arrow keys or mouse clicks to switch slides");
}
