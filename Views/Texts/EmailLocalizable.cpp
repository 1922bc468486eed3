/*
 * Builds the subject and the closing signature of a support e-mail through a text table.
 */
#include "Views/Texts/EmailLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(EmailLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        EmailLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString EmailLocalizable::subjectPremiumSupport()
{
    return fixedText("Subject_PremiumSupport", "Premium Support");
}

QString EmailLocalizable::signatureForComputer(const QString& computerInfo)
{
    // The break after the colon starts computerInfo on a line of its own; the pattern adds nothing
    // after the block.
    return formattedText("Signature", "Sent from:\n%@", { computerInfo });
}
