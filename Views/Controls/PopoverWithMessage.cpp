/*
 * Builds a popover around one wrapping label and fills it with the given text, or with the
 * description stored under that text as a key. CreateWithMessage() keeps the order: load() makes
 * the widgets, setMessage() writes into the label load() made, and the fixed size comes last. The
 * building object is a local that goes away on return; the popover outlives it because it is held
 * through a QPointer, which does not own.
 */
#include "Views/Controls/PopoverWithMessage.h"

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Views/Controls/PopoverWithMessageView.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QLabel>
#include <QVBoxLayout>

Platform::Popover* PopoverWithMessage::CreateWithMessage(const QString& messageOrKey)
{
    PopoverWithMessage owner;
    owner.load();
    if (!owner.m_popover)
        return nullptr;
    owner.setMessage(messageOrKey);
    owner.m_popover->setContentSize(QSize(ContentWidth, ContentHeight));
    return owner.m_popover;
}

QString PopoverWithMessage::loginItemIsPartOfApplicationMessageKey()
{
    return QStringLiteral("login-item-is-part-of-application");
}

QString PopoverWithMessage::extensionIsPartOfApplicationMessageKey()
{
    return QStringLiteral("extension-is-part-of-application");
}

const QHash<QString, QString>& PopoverWithMessage::descriptions()
{
    // Built on the first call and kept until the program ends, so the localized texts are those of
    // that moment.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> built;
        // Covers types 0 to 17. Inserting an equal key replaces the earlier entry, so group names
        // have to differ for each to keep its description.
        for (int32_t type = 0; type < 18; ++type) {
            built.insert(AppDependencyGroup::GetGroupNameByType(type),
                AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type));
        }
        built.insert(SupportedFileTypesGroup::groupName(), AppModelLocalizable::supportedFileTypesGroupDescription());
        built.insert(
            loginItemIsPartOfApplicationMessageKey(), ExtensionsLocalizable::sandboxedLoginItemCantBeRemovedMessage());
        built.insert(extensionIsPartOfApplicationMessageKey(),
            ExtensionsLocalizable::extensionCantBeRemovedBecauseItInsideApplicationMessage());
        return built;
    }();
    return table;
}

std::optional<QString> PopoverWithMessage::descriptionForKey(const QString& key)
{
    const auto found = descriptions().constFind(key);
    if (found == descriptions().constEnd())
        return std::nullopt;
    // A known key with an empty description gives an empty string, not none, so setMessage() then
    // shows nothing rather than the key.
    return *found;
}

void PopoverWithMessage::load()
{
    // The layout the popover's interface file would hold: a wrapping label
    // with even margins, on the popover's white body.
    auto* popover = new Platform::Popover;
    auto* view = new PopoverWithMessageView;
    view->setPopover(popover);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 10, 16, 10);
    auto* field = new QLabel;
    // Keeps characters such as "<" in a message literal instead of having them read as rich text.
    field->setTextFormat(Qt::PlainText);
    field->setWordWrap(true);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setFont(NSFontOpenSans::openSansWithSize(13));
    // A copy is edited and set back, since the label hands out its palette read-only.
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::commonTextColor());
    field->setPalette(palette);
    layout->addWidget(field);
    popover->setContentView(view);
    m_popover = popover;
    m_messageField = field;
    // 404 less the 16-point margins on the left and right gives 372.
    m_messageWidth = ContentWidth - 32;
}

void PopoverWithMessage::setMessage(const QString& messageOrKey)
{
    const std::optional<QString> description = descriptionForKey(messageOrKey);
    const QString text = description ? *description : messageOrKey;
    // Null before load() has run and again once the label is destroyed; there is then nothing to
    // write to.
    if (!m_messageField)
        return;
    m_messageField->setMaximumWidth(m_messageWidth);
    // Null and empty differ here: a null string keeps the old text, an empty one clears it.
    if (!text.isNull())
        m_messageField->setText(text);
}
