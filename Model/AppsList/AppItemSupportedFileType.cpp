/*
 * Turns the document type declarations of a bundle's Info dictionary into objects with extensions,
 * an icon path and a name, and supplies their icons. Both element readers end in
 * CreateWithExtensions and share one set of used extensions, so the order in which elements are
 * read decides which type gets an extension. An element with an unusable value is skipped without
 * ending the list. An icon is either read from its file on the calling thread, or read once in the
 * background into a holder that the non-reading getter looks at.
 */
#include "Model/AppsList/AppItemSupportedFileType.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/IconFileReader.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QVariantMap>

namespace {

const QString kDocumentTypesKey = QStringLiteral("CFBundleDocumentTypes");
const QString kExportedTypesKey = QStringLiteral("UTExportedTypeDeclarations");
const QString kTypeExtensionsKey = QStringLiteral("CFBundleTypeExtensions");
const QString kTypeIconFileKey = QStringLiteral("CFBundleTypeIconFile");
const QString kTypeNameKey = QStringLiteral("CFBundleTypeName");
const QString kTagSpecificationKey = QStringLiteral("UTTypeTagSpecification");
const QString kFilenameExtensionKey = QStringLiteral("public.filename-extension");
const QString kTypeIconNameKey = QStringLiteral("UTTypeIconName");
const QString kUTTypeIconFileKey = QStringLiteral("UTTypeIconFile");
const QString kTypeDescriptionKey = QStringLiteral("UTTypeDescription");

// These checks compare the exact stored type and not whether a conversion exists: QVariant would
// turn the number 5 into the string "5", and a malformed dictionary would then pass as a good one.
bool isMap(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}
bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}
bool isString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// The elements of a non-empty array value; empty for anything else.
QVariantList nonEmptyList(const QVariant& value)
{
    return isList(value) ? value.toList() : QVariantList();
}

} // namespace

AppItemSupportedFileType::AppItemSupportedFileType(QStringList extensions, QString iconPath, QString name)
    : m_arrExtensions(std::move(extensions))
    , m_sIconPath(std::move(iconPath))
    , m_sName(std::move(name))
{
}

std::shared_ptr<AppItemSupportedFileType> AppItemSupportedFileType::initWithExtensions(
    const QStringList& extensions, const QString& iconPath, const QString& name)
{
    return std::make_shared<AppItemSupportedFileType>(extensions, iconPath, name);
}

AppItemSupportedFileType::List AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(
    const std::shared_ptr<Platform::Bundle>& bundle, const QVariant& bundleInfo)
{
    List result;
    if (!bundle || !isMap(bundleInfo))
        return result;
    const QVariantMap info = bundleInfo.toMap();
    // One set serves both loops. If a document type lists "txt" and "md" and an exported type
    // lists "md" and "rst", the second one keeps only "rst".
    QSet<QString> usedExtensions;
    for (const QVariant& element : nonEmptyList(info.value(kDocumentTypesKey))) {
        if (auto type = CreateSupportedFileTypeWithInfo(element, *bundle, usedExtensions))
            result.append(type);
    }
    for (const QVariant& element : nonEmptyList(info.value(kExportedTypesKey))) {
        if (auto type = CreateSupportedFileTypeWithUTExportedTypeInfo(element, *bundle, usedExtensions))
            result.append(type);
    }
    return result;
}

std::shared_ptr<AppItemSupportedFileType> AppItemSupportedFileType::CreateSupportedFileTypeWithInfo(
    const QVariant& info, const Platform::Bundle& bundle, QSet<QString>& usedExtensions)
{
    if (!isMap(info))
        return nullptr;
    const QVariantMap type = info.toMap();
    const QVariantList extensions = nonEmptyList(type.value(kTypeExtensionsKey));
    if (extensions.isEmpty())
        return nullptr;
    // A null path does not reject the type; it only means that the icon comes from the workspace
    // later.
    const QString iconPath = iconPathForResourceName(bundle, type.value(kTypeIconFileKey));
    return CreateWithExtensions(extensions, iconPath, type.value(kTypeNameKey), usedExtensions);
}

std::shared_ptr<AppItemSupportedFileType> AppItemSupportedFileType::CreateSupportedFileTypeWithUTExportedTypeInfo(
    const QVariant& info, const Platform::Bundle& bundle, QSet<QString>& usedExtensions)
{
    if (!isMap(info))
        return nullptr;
    const QVariantMap type = info.toMap();
    const QVariant tags = type.value(kTagSpecificationKey);
    if (!isMap(tags))
        return nullptr;
    const QVariant extensionsValue = tags.toMap().value(kFilenameExtensionKey);
    // A lone string is wrapped into a list of one, so that both forms take the same way through
    // CreateWithExtensions.
    const QVariantList extensions
        = isString(extensionsValue) ? QVariantList { extensionsValue } : nonEmptyList(extensionsValue);
    if (extensions.isEmpty())
        return nullptr;
    // The icon file key counts only when the icon name key is absent.
    const QVariant iconName
        = type.contains(kTypeIconNameKey) ? type.value(kTypeIconNameKey) : type.value(kUTTypeIconFileKey);
    // Presence of the name key decides, not its usefulness: if UTTypeIconName is there but empty
    // or no string, the path is null and UTTypeIconFile is not tried.
    const QString iconPath = iconPathForResourceName(bundle, iconName);
    return CreateWithExtensions(extensions, iconPath, type.value(kTypeDescriptionKey), usedExtensions);
}

std::shared_ptr<AppItemSupportedFileType> AppItemSupportedFileType::CreateWithExtensions(
    const QVariantList& extensions, const QString& iconPath, const QVariant& name, QSet<QString>& usedExtensions)
{
    // The name is checked before any extension is entered in the set. Otherwise a type rejected
    // for its name would still take its extensions away from the types after it.
    if (extensions.isEmpty() || !isString(name))
        return nullptr;
    QStringList kept;
    for (const QVariant& extension : extensions) {
        if (!isString(extension))
            continue;
        const QString text = extension.toString();
        // A type may list one extension twice; it is kept once.
        if (usedExtensions.contains(text))
            continue;
        // The text is compared as written, so "TXT" and "txt" are two extensions and both can be
        // kept.
        usedExtensions.insert(text);
        kept.append(text);
    }
    if (kept.isEmpty())
        return nullptr;
    return initWithExtensions(kept, iconPath, name.toString());
}

QString AppItemSupportedFileType::iconPathForResourceName(const Platform::Bundle& bundle, const QVariant& name)
{
    if (!isString(name))
        return {};
    const QString resource = name.toString();
    // The name comes from a file any application may carry: it must not
    // lead the icon lookup out of the bundle's Resources folder.
    if (resource.isEmpty() || resource.contains(QLatin1Char('/')) || resource == QLatin1String(".."))
        return {};
    const QString icns = bundle.pathForResource(resource, QStringLiteral("icns"));
    if (!icns.isEmpty())
        return icns;
    const QString plain = bundle.pathForResource(resource, QString());
    // An empty path is turned into a null one, because getIcon and readIconInBackground test
    // isNull; an empty but non-null string would count as an icon file there.
    return plain.isEmpty() ? QString() : plain;
}

QImage AppItemSupportedFileType::getIcon() const
{
    if (!m_sIconPath.isNull())
        return Platform::IconFileReader::largestImageOfFile(m_sIconPath);
    return iconOfFirstExtension();
}

QImage AppItemSupportedFileType::getIconWithoutReading() const
{
    // A null image stands both for a read that has not finished and for a file without images, so
    // the two cases need no separate state.
    return m_readIcon->image.isNull() ? iconOfFirstExtension() : m_readIcon->image;
}

bool AppItemSupportedFileType::readIconInBackground(QObject* receiver, std::function<void()> whenRead) const
{
    if (m_sIconPath.isNull() || m_readIcon->requested)
        return false;
    // Set before the read starts and not cleared afterwards, so a second call returns false even
    // when the first read brought no image.
    m_readIcon->requested = true;
    // The callback holds the shared holder and not this object, which may therefore be destroyed
    // while the read is running. The image is stored before whenRead runs, so a handler that calls
    // getIconWithoutReading already gets it. For an empty list, value(0) yields a null image.
    Platform::IconFileReader::readInBackground(
        m_sIconPath, receiver, [readIcon = m_readIcon, whenRead = std::move(whenRead)](const QList<QImage>& images) {
            readIcon->image = images.value(0);
            if (whenRead)
                whenRead();
        });
    return true;
}

QImage AppItemSupportedFileType::iconOfFirstExtension() const
{
    // first() must not be called on an empty list, hence the check; a type without extensions gets
    // a null image.
    if (!m_arrExtensions.isEmpty())
        return Platform::WorkspaceIcons::iconImagesForFileType(m_arrExtensions.first()).value(0);
    return {};
}
