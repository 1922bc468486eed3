#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;

namespace Platform {
class Bundle;
} // namespace Platform

// One document type an application bundle declares: the file-name
// extensions it opens, its icon and its name. Made from the bundle's Info
// dictionary and never changed afterwards.
class AppItemSupportedFileType {
public:
    using List = QList<std::shared_ptr<AppItemSupportedFileType>>;

    // Every type of the bundle: "CFBundleDocumentTypes" first, then
    // "UTExportedTypeDeclarations". An extension belongs to the first type
    // that declares it; a type left without extensions is dropped. Empty
    // unless both values are given and the info is a dictionary.
    static List CreateListOfAllSupportedFileTypesForBundle(
        const std::shared_ptr<Platform::Bundle>& bundle, const QVariant& bundleInfo);

    // One element of "CFBundleDocumentTypes"; none unless it is a dictionary
    // with a non-empty "CFBundleTypeExtensions" array and a string
    // "CFBundleTypeName" and at least one extension is still free.
    static std::shared_ptr<AppItemSupportedFileType> CreateSupportedFileTypeWithInfo(
        const QVariant& info, const Platform::Bundle& bundle, QSet<QString>& usedExtensions);
    // One element of "UTExportedTypeDeclarations"; its
    // "UTTypeTagSpecification" / "public.filename-extension" may be one
    // string or an array of them.
    static std::shared_ptr<AppItemSupportedFileType> CreateSupportedFileTypeWithUTExportedTypeInfo(
        const QVariant& info, const Platform::Bundle& bundle, QSet<QString>& usedExtensions);
    // Keeps the string extensions not yet in usedExtensions (exact match)
    // and enters them there. None when the name is no string or no
    // extension is left. A null iconPath means no icon.
    static std::shared_ptr<AppItemSupportedFileType> CreateWithExtensions(
        const QVariantList& extensions, const QString& iconPath, const QVariant& name, QSet<QString>& usedExtensions);

    static std::shared_ptr<AppItemSupportedFileType> initWithExtensions(
        const QStringList& extensions, const QString& iconPath, const QString& name);

    AppItemSupportedFileType(QStringList extensions, QString iconPath, QString name);

    const QStringList& getExtensions() const { return m_arrExtensions; }
    const QString& getDescription() const { return m_sName; }
    // Null when the type names no icon file.
    const QString& getIconPath() const { return m_sIconPath; }
    // The icon file's image when the type has one, else the workspace's
    // icon for the first extension. Reads the file; any thread.
    QImage getIcon() const;

    // The icon without reading a file, for the main thread: the icon file's
    // image once readIconInBackground has brought it, until then (and when
    // the file holds no image) the workspace's icon for the first extension.
    QImage getIconWithoutReading() const;
    // Has the icon file read on a pool thread, once: the file comes from the
    // bundle and may take long or never answer. whenRead runs on the main
    // thread once its image is there, while the receiver lives. False when
    // there is nothing to read (no icon file, or read or being read).
    bool readIconInBackground(QObject* receiver, std::function<void()> whenRead) const;

    // The icon resource of the bundle named by the Info dictionary: the
    // name with ".icns", else the name as it stands. Null when the value is
    // no string, names no file, or reaches outside the Resources folder.
    static QString iconPathForResourceName(const Platform::Bundle& bundle, const QVariant& name);

private:
    QImage iconOfFirstExtension() const;

    QStringList m_arrExtensions;
    QString m_sIconPath;
    QString m_sName;
    // What the background read brought; touched on the main thread only.
    struct ReadIcon {
        bool requested = false;
        QImage image;
    };
    std::shared_ptr<ReadIcon> m_readIcon = std::make_shared<ReadIcon>();
};
