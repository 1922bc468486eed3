/*
 * Decides whether a folder counts as one file, by the extension of its name or by an extended
 * attribute on it, and sets or removes that attribute. The name test works on the text of the path
 * alone; the attribute and folder tests ask the file system, without following a link in the last
 * component. The full test checks for a real folder first and then runs the shorter test, which a
 * caller that already knows the entry is a folder can call directly. The extension list and its
 * lower-case copy are built once, at first use.
 */
#include "Platform/Workspace/FilePackages.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace Platform {

namespace {

// The list keeps the usual case ("prefPane", "dSYM"), so lookups use this lowered copy. A name has
// to be lowered as well before it is looked up here.
const QSet<QString>& lowerCaseExtensions()
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const QString& extension : FilePackages::packageExtensions())
            set.insert(extension.toLower());
        return set;
    }();
    return extensions;
}

QString lastPathComponent(const QString& path)
{
    int end = int(path.size());
    // Trailing slashes do not count: "/a/Foo.app//" gives "Foo.app". Stopping at 1 keeps the index
    // below in range, and "/" gives an empty name.
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const int slash = int(path.lastIndexOf(QLatin1Char('/'), end - 1));
    return path.mid(slash + 1, end - slash - 1);
}

bool isRealFolder(const QByteArray& encodedPath)
{
    struct stat info { };
    // lstat describes a link itself, so a link to a folder is no folder here. An entry that cannot
    // be examined is none either.
    return lstat(encodedPath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

const QStringList& FilePackages::packageExtensions()
{
    // Keep in step with docs/packages.md.
    static const QStringList extensions = {
        QStringLiteral("app"),
        QStringLiteral("bundle"),
        QStringLiteral("framework"),
        QStringLiteral("plugin"),
        QStringLiteral("kext"),
        QStringLiteral("prefPane"),
        QStringLiteral("saver"),
        QStringLiteral("wdgt"),
        QStringLiteral("appex"),
        QStringLiteral("xpc"),
        QStringLiteral("qlgenerator"),
        QStringLiteral("mdimporter"),
        QStringLiteral("safariextz"),
        QStringLiteral("safariextension"),
        QStringLiteral("component"),
        QStringLiteral("vst"),
        QStringLiteral("vst3"),
        QStringLiteral("mpkg"),
        QStringLiteral("pkg"),
        QStringLiteral("rtfd"),
        QStringLiteral("photoslibrary"),
        QStringLiteral("photolibrary"),
        QStringLiteral("aplibrary"),
        QStringLiteral("musiclibrary"),
        QStringLiteral("tvlibrary"),
        QStringLiteral("imovielibrary"),
        QStringLiteral("menu"),
        QStringLiteral("service"),
        QStringLiteral("colorPicker"),
        QStringLiteral("action"),
        QStringLiteral("workflow"),
        QStringLiteral("systemextension"),
        QStringLiteral("driver"),
        QStringLiteral("dext"),
        QStringLiteral("mailbundle"),
        QStringLiteral("docset"),
        QStringLiteral("dSYM"),
        QStringLiteral("xcodeproj"),
        QStringLiteral("xcworkspace"),
        QStringLiteral("playground"),
    };
    return extensions;
}

bool FilePackages::hasPackageExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A name that is only an extension (".app") is a hidden entry, not a
    // bundle.
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    // Only the last extension counts: "Foo.app.zip" is looked up as "zip".
    return lowerCaseExtensions().contains(name.mid(dot + 1).toLower());
}

bool FilePackages::hasPackageMark(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    // A size of 0 asks only for the length of the value, so no buffer is needed. The mark counts
    // by being there, whatever its value; a failed call reads as no mark.
    return lgetxattr(encoded.constData(), PackageMarkAttribute, nullptr, 0) >= 0;
}

bool FilePackages::isFilePackageAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    return isRealFolder(encoded) && isFilePackageFolderAtPath(path);
}

bool FilePackages::isFilePackageFolderAtPath(const QString& path)
{
    return !path.isEmpty() && (hasPackageExtension(path) || hasPackageMark(path));
}

Error FilePackages::setPackageMark(const QString& path, bool marked)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (path.isEmpty() || !isRealFolder(encoded))
        return Error::posix(path.isEmpty() ? ENOENT : ENOTDIR, path);
    // Both directions may be repeated: flags of 0 create the attribute or replace it, and ENODATA
    // on removal means there was no mark to clear.
    if (marked) {
        static const char value = '1';
        if (lsetxattr(encoded.constData(), PackageMarkAttribute, &value, 1, 0) != 0)
            return Error::posix(errno, path);
    } else if (lremovexattr(encoded.constData(), PackageMarkAttribute) != 0 && errno != ENODATA) {
        return Error::posix(errno, path);
    }
    return {};
}

} // namespace Platform
