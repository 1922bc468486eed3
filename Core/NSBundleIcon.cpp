/*
 * Finds icon files through names in a bundle's Info dictionary. A name is read as a non-empty
 * string, split into base and extension, and looked up as a resource whose file must exist. Each
 * step answers a null string on failure, which the next one tests with isNull().
 */
#include "Core/NSBundleIcon.h"

#include "Core/NSFileManagerUtils.h"

#include <utility>

namespace {

// Base name and extension, split as a file name is: the extension follows
// the last "." of the last path component, and a leading "." starts no
// extension.
std::pair<QString, QString> splitExtension(const QString& name)
{
    // With no "/" this is 0. For "a.b/icon" it is 4, so the dot at 1 lies in a folder name and is
    // not taken for an extension.
    const qsizetype componentStart = name.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A trailing dot starts no extension either: "icon." stays whole, while "icon.icns" gives
    // "icon" and "icns".
    if (dot <= componentStart || dot == name.size() - 1)
        return { name, QString() };
    return { name.left(dot), name.mid(dot + 1) };
}

QString existingResource(const Platform::Bundle& bundle, const QString& base, const QString& extension)
{
    const QString path = bundle.pathForResource(base, extension);
    if (path.isEmpty() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path))
        return {};
    return path;
}

} // namespace

QString NSBundleIcon::stringObjectForInfoDictionaryKey(const Platform::Bundle& bundle, const QString& key)
{
    const QVariant value = bundle.objectForInfoDictionaryKey(key);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return {};
    return value.toString();
}

QString NSBundleIcon::getResourcePathFromBundleKey(
    const Platform::Bundle& bundle, const QString& key, const QString& defaultExtension)
{
    const QString name = stringObjectForInfoDictionaryKey(bundle, key);
    if (name.isNull())
        return {};
    const auto [base, extension] = splitExtension(name);

    const QString path = existingResource(bundle, base, extension);
    if (!path.isNull())
        return path;
    // "AppIcon" with the default "icns" gets a second lookup; a missing "AppIcon.png" does not, as
    // it names its own extension.
    if (!defaultExtension.isEmpty() && extension.isEmpty())
        return existingResource(bundle, base, defaultExtension);
    return {};
}

QString NSBundleIcon::preferencesPaneIconPath(const Platform::Bundle& bundle)
{
    // No default extension is given here, so a pane icon name that is not found as it stands leads
    // on to the general bundle icon.
    const QString paneIcon = getResourcePathFromBundleKey(bundle, QStringLiteral("NSPrefPaneIconFile"), QString());
    if (!paneIcon.isNull())
        return paneIcon;
    return getResourcePathFromBundleKey(bundle, QStringLiteral("CFBundleIconFile"), QStringLiteral("icns"));
}
