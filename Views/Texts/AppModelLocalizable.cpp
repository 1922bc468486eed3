/*
 * Names and describes the tabs, the groups of related files and the groups of extensions. Tab
 * texts have fixed keys with English wording beside them. Group texts are looked up under keys
 * built from a prefix and a key word chosen by the kind's number. When a kind has no key word or
 * its key has no entry, names fall back to the model's own name for the kind, and most other group
 * texts to an empty one.
 */
#include "Views/Texts/AppModelLocalizable.h"

#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Platform/Foundation/StringFormatter.h"
#include "Views/Texts/CatalogueText.h"

#include <array>

namespace {

// Key words by group kind 0..17. They differ in wording from the registered
// names for some kinds ("Binaries" for "Executables"), so neither can stand
// for the other.
constexpr std::array<const char*, 18> kDependencyKeyWords = { "Binaries", "PrefPanes", "KernelExtensions", "AppSupport",
    "Plugins", "Shared", "Library", "Growl", "Caches", "Containers", "Preferences", "Logs", "Cookies", "CrashReports",
    "LoginItems", "DockIcon", "DesktopAlias", "BrokenAlias" };

// Key words of the kinds 0..7; ExtGroupTypeNone has none and takes the
// general name.
constexpr std::array<const char*, 8> kExtensionKeyWords = { "LaunchAgents", "LoginItems", "InternetPlugins", "Widgets",
    "ScreenSavers", "WebBrowserExtensions", "PreferencePanes", "Installations" };

// The English name the extension groups carry for a kind.
QString extensionKindName(ExtGroupType type)
{
    return ExtGroupConstData::nameOfType(type);
}

// No English goes along with a built key, so a null result means there is no entry and the caller
// supplies the fallback. "DepGroupName_" and "Plugins" ask for "DepGroupName_Plugins".
QString entry(const QString& prefix, const QString& keyWord)
{
    return CatalogueText::entryForBuiltKey(AppModelLocalizable::kTableName, prefix + keyWord);
}

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(AppModelLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The key word the built keys of a group kind end with; null outside the
// kinds.
QString dependenciesGroupKeyWord(int32_t type)
{
    // Compared unsigned, so that -1 lies outside too.
    if (uint32_t(type) >= kDependencyKeyWords.size())
        return {};
    // The array position is the kind's number: 4 gives "Plugins" and 17 "BrokenAlias", while 18
    // was turned away above. Reordering the array would give groups each other's texts.
    return QString::fromLatin1(kDependencyKeyWords[uint32_t(type)]);
}

// Null for ExtGroupTypeNone, which has no key word.
QString extensionsGroupKeyWord(ExtGroupType type)
{
    // The enum converts to the unsigned size type here, so a negative value would also count as
    // past the end.
    if (type >= kExtensionKeyWords.size())
        return {};
    return QString::fromLatin1(kExtensionKeyWords[type]);
}

} // namespace

QString AppModelLocalizable::applicationsTabName()
{
    return fixedText("TabName_Applications", "Applications");
}

QString AppModelLocalizable::extensionsTabName()
{
    return fixedText("TabName_Extensions", "Extensions");
}

QString AppModelLocalizable::remainsTabName()
{
    return fixedText("TabName_Remains", "Remains");
}

QString AppModelLocalizable::applicationsTabToolTip()
{
    return fixedText("TabName_Applications_ToolTip", "Click to show installed Applications");
}

QString AppModelLocalizable::extensionsTabToolTip()
{
    return fixedText("TabName_Extensions_ToolTip", "Click to show installed Extensions");
}

QString AppModelLocalizable::remainsTabToolTip()
{
    return fixedText("TabName_Remains_ToolTip", "Click to show broken Service Files");
}

QString AppModelLocalizable::localizedDependenciesGroupNameForType(int32_t type)
{
    const QString keyWord = dependenciesGroupKeyWord(type);
    if (keyWord.isNull())
        return AppDependencyGroupName::GetNameByType(type);
    const QString translated = entry(QStringLiteral("DepGroupName_"), keyWord);
    // Only a null result falls back; an entry that is present but empty is returned as it is.
    return translated.isNull() ? AppDependencyGroupName::GetNameByType(type) : translated;
}

// Shares the key words with the group names, but a missing description leaves the text empty, as
// the kind's name would not describe it.
QString AppModelLocalizable::localizedDependenciesGroupDescriptionForType(int32_t type)
{
    const QString keyWord = dependenciesGroupKeyWord(type);
    if (keyWord.isNull())
        return QStringLiteral("");
    const QString translated = entry(QStringLiteral("DepGroupDescription_"), keyWord);
    return translated.isNull() ? QStringLiteral("") : translated;
}

// This group has no number among the kinds, so its key is written out in full and comes with
// English wording.
QString AppModelLocalizable::supportedFileTypesGroupName()
{
    return fixedText("DepGroupName_SupportedFileTypes", "Supported Document Types");
}

QString AppModelLocalizable::supportedFileTypesGroupDescription()
{
    return fixedText("DepGroupDescription_SupportedFileTypes", "File types supported by the application.");
}

QString AppModelLocalizable::extensionsGroupNameForType(ExtGroupType type)
{
    const QString keyWord = extensionsGroupKeyWord(type);
    if (keyWord.isNull())
        return extensionKindName(type);
    const QString translated = entry(QStringLiteral("ExtGroupName_"), keyWord);
    return translated.isNull() ? extensionKindName(type) : translated;
}

QString AppModelLocalizable::extensionsGroupDescriptionForType(ExtGroupType type, const QString& appName)
{
    const QString keyWord = extensionsGroupKeyWord(type);
    QString format = keyWord.isNull() ? QString() : entry(QStringLiteral("ExtGroupDescription_"), keyWord);
    // Covers both a kind without a key word and a key without an entry. The kind's name then
    // serves as the format and still passes through the formatter, where the application's name
    // finds no placeholder unless the name holds one.
    if (format.isNull())
        format = extensionKindName(type);
    return Platform::StringFormatter::format(format, { appName });
}

QString AppModelLocalizable::noItemsForType(ExtGroupType type)
{
    const QString keyWord = extensionsGroupKeyWord(type);
    if (keyWord.isNull())
        return QStringLiteral("");
    // Kind 4, for example, asks for "ExtGroupNoItems_ScreenSavers".
    const QString translated = entry(QStringLiteral("ExtGroupNoItems_"), keyWord);
    return translated.isNull() ? QStringLiteral("") : translated;
}
