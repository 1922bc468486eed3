/*
 * Answers two separate questions: whether Finder is set to show hidden files, taken from its
 * preferences domain, and whether a path ends in a dot name, judged from the text alone. The
 * setting is asked for again on each call, and the stored object is turned into a boolean
 * according to its type.
 */
#include "Core/HiddensManager.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QVariant>

namespace {

const QString FinderDomain = QStringLiteral("com.apple.finder");
const QString ShowAllFilesKey = QStringLiteral("AppleShowAllFiles");

// How the Mac reads a stored object as a boolean: numbers by value, texts
// such as "YES", "true" or "1" (what `defaults write` without a type
// stores) by their first significant character.
bool objectBoolValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        // One sign and then leading zeros are skipped, so the first character left decides: "-01"
        // is true by its 1, "000" runs out and is false, "NO" is false by its N.
        const QString text = value.toString().trimmed();
        qsizetype i = 0;
        if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        while (i < text.size() && text.at(i) == QLatin1Char('0'))
            ++i;
        if (i >= text.size())
            return false;
        const QChar c = text.at(i);
        return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
            || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    }
    default:
        return false;
    }
}

} // namespace

HiddensManager& HiddensManager::sharedManager()
{
    static HiddensManager instance;
    return instance;
}

QString HiddensManager::getFinderPlistPath() const
{
    return PathsGenerator::joinPath(
        PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("Library/Preferences/com.apple.finder.plist"));
}

bool HiddensManager::isHiddensVisible() const
{
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(getFinderPlistPath()))
        return false;
    const QVariantMap finder = Platform::UserDefaults::persistentDomainForName(FinderDomain);
    // A missing key gives an invalid QVariant, which falls to the default case and reads as false.
    return objectBoolValue(finder.value(ShowAllFilesKey));
}

bool HiddensManager::isItemHidden(const QString& path) const
{
    // Untrimmed, "/a/.b/" would give an empty last component and count as not hidden. A lone "/"
    // is kept and gives false, as does "/.a/b", since parent folders are not looked at.
    QString trimmed = path;
    // The last component of "/a/.b/" is ".b", as the Mac splits paths.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString lastComponent = trimmed.section(QLatin1Char('/'), -1);
    return lastComponent.startsWith(QLatin1Char('.'));
}
