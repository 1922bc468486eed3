/*
 * Checks how the document types declared in a bundle's Info dictionary become a list of supported
 * file types with extensions, a description and an icon. The helpers documentType and exportedType
 * make the dictionary entries, makeBundle writes them into a real bundle, and expectTypes compares
 * the list made from the two with the expected one. While a list is made, the extensions already
 * taken are remembered, so an extension belongs to the first type that declares it. The end of the
 * file covers the group that carries such a list.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Texts/AppModelLocalizable.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace AppItemSupportedFileTypeTestFile {

namespace {

// One path serves every bundle made here, so files left by an earlier bundle could be taken for
// resources of the next one.
const QString kBundlePath = QStringLiteral("/Applications/Viewer.app");

// Ends with a slash, so that a file name can be added directly.
QString resources()
{
    return kBundlePath + QStringLiteral("/Contents/Resources/");
}

// A real application bundle with the given Info dictionary and the named
// files in its Resources folder.
std::shared_ptr<Platform::Bundle> makeBundle(const QVariantMap& info, const QStringList& resourceFiles = {})
{
    // Creates Contents as well as Resources, and so has to come before Info.plist and the resource
    // files are written.
    QDir().mkpath(resources());
    EXPECT_TRUE(Platform::PropertyList::writeFile(
        kBundlePath + QStringLiteral("/Contents/Info.plist"), info, Platform::PropertyList::Format::Xml));
    for (const QString& name : resourceFiles) {
        QFile file(resources() + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // This is no real picture. It is enough because the tests that use these files compare the
        // icon's path and do not load the image.
        file.write("icon");
    }
    // Opened only after the dictionary and the resources are in place, so the bundle finds them
    // whenever it reads them.
    return Platform::Bundle::bundleWithPath(kBundlePath);
}

// Name and icon are variants so that a case can leave them out or give them a wrong kind. An
// invalid variant, written as {}, leaves the key out altogether, while 42 is stored as a name that
// is no string.
QVariantMap documentType(const QVariantList& extensions, const QVariant& name, const QVariant& icon = {})
{
    QVariantMap type { { "CFBundleTypeExtensions", extensions } };
    if (name.isValid())
        type.insert("CFBundleTypeName", name);
    if (icon.isValid())
        type.insert("CFBundleTypeIconFile", icon);
    return type;
}

// The extensions may be a list or a single string, and a case can also pass a wrong kind such as
// 3. The entries of extra, for example the icon keys, are copied first, so the keys set here win
// if both name the same one.
QVariantMap exportedType(const QVariant& extensions, const QVariant& description, const QVariantMap& extra = {})
{
    QVariantMap type = extra;
    type.insert("UTTypeTagSpecification", QVariantMap { { "public.filename-extension", extensions } });
    if (description.isValid())
        type.insert("UTTypeDescription", description);
    return type;
}

struct Expected {
    QStringList extensions;
    QString name;
    QString iconFile; // in Resources; empty for no icon
};

void expectTypes(const AppItemSupportedFileType::List& types, const QList<Expected>& expected)
{
    // Ends only this function when the sizes differ, which keeps the loop from reading past the
    // end of the shorter list. The caller goes on with its next case.
    ASSERT_EQ(types.size(), expected.size());
    for (qsizetype i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(types[i]->getExtensions(), expected[i].extensions);
        EXPECT_EQ(types[i]->getDescription(), expected[i].name);
        // A type without an icon must have a null path. An empty string that is not null would
        // fail here.
        if (expected[i].iconFile.isEmpty())
            EXPECT_TRUE(types[i]->getIconPath().isNull()) << types[i]->getIconPath().toStdString();
        else
            EXPECT_EQ(types[i]->getIconPath(), resources() + expected[i].iconFile);
    }
}

TEST(AppItemSupportedFileTypeTest, TypesFromBothKeysInOrder)
{
    struct Case {
        const char* what;
        QVariantMap info;
        QStringList resourceFiles;
        QList<Expected> expected;
    };
    // In the second case "txt" goes to Plain Text, so the exported Note, which declares "txt" and
    // "note", keeps only "note". Nothing is then left for Note again, and it is dropped. Among the
    // malformed elements only the one with 5 and "c" survives, reduced to "c"; a type without
    // usable extensions or without a string as its name gives nothing.
    const QList<Case> cases = {
        { "document types, then exported types",
            { { "CFBundleDocumentTypes",
                  QVariantList {
                      documentType({ "txt", "text" }, "Plain Text", "Text"), documentType({ "md" }, "Markdown") } },
                { "UTExportedTypeDeclarations",
                    QVariantList { exportedType(
                        QVariantList { "vwr" }, "Viewer Document", { { "UTTypeIconFile", "Doc.png" } }) } } },
            { "Text.icns", "Doc.png" },
            { { { "txt", "text" }, "Plain Text", "Text.icns" }, { { "md" }, "Markdown", {} },
                { { "vwr" }, "Viewer Document", "Doc.png" } } },
        { "an extension declared twice belongs to the document type; a type left empty is dropped",
            { { "CFBundleDocumentTypes", QVariantList { documentType({ "txt" }, "Plain Text") } },
                { "UTExportedTypeDeclarations",
                    QVariantList { exportedType(QVariantList { "txt", "note" }, "Note"),
                        exportedType(QVariantList { "note" }, "Note again") } } },
            {}, { { { "txt" }, "Plain Text", {} }, { { "note" }, "Note", {} } } },
        { "a single-string extension of an exported type",
            { { "UTExportedTypeDeclarations", QVariantList { exportedType("pdfx", "Export") } } }, {},
            { { { "pdfx" }, "Export", {} } } },
        { "extensions match exactly, case counts",
            { { "CFBundleDocumentTypes",
                QVariantList { documentType({ "TXT" }, "Upper"), documentType({ "txt", "TXT" }, "Lower") } } },
            {}, { { { "TXT" }, "Upper", {} }, { { "txt" }, "Lower", {} } } },
        { "an icon name without .icns resource is taken as it stands; a missing file gives no icon",
            { { "CFBundleDocumentTypes",
                QVariantList { documentType({ "a" }, "A", "A.png"), documentType({ "b" }, "B", "Missing") } } },
            { "A.png" }, { { { "a" }, "A", "A.png" }, { { "b" }, "B", {} } } },
        { "the icon name wins over the icon file, even when it is no string",
            { { "UTExportedTypeDeclarations",
                QVariantList { exportedType("x", "X", { { "UTTypeIconName", "Named" }, { "UTTypeIconFile", "File" } }),
                    exportedType("y", "Y", { { "UTTypeIconName", 7 }, { "UTTypeIconFile", "File" } }) } } },
            { "Named.icns", "File.icns" }, { { { "x" }, "X", "Named.icns" }, { { "y" }, "Y", {} } } },
        { "malformed elements are skipped, the rest kept",
            { { "CFBundleDocumentTypes",
                  QVariantList { "not a dictionary", documentType({}, "No extensions"),
                      QVariantMap { { "CFBundleTypeExtensions", "txt" }, { "CFBundleTypeName", "Not an array" } },
                      documentType({ "a" }, {}), documentType({ "b" }, 42), documentType({ 5, "c" }, "C") } },
                { "UTExportedTypeDeclarations",
                    QVariantList { QVariantMap { { "UTTypeTagSpecification", "x" }, { "UTTypeDescription", "X" } },
                        exportedType(QVariantList {}, "Empty"), exportedType(3, "Number") } } },
            {}, { { { "c" }, "C", {} } } },
        { "keys of the wrong kind give no types",
            { { "CFBundleDocumentTypes", QVariantMap {} }, { "UTExportedTypeDeclarations", "x" } }, {}, {} },
        { "an icon name may not leave the Resources folder",
            { { "CFBundleDocumentTypes",
                QVariantList { documentType({ "a" }, "A", "../Info.plist"), documentType({ "b" }, "B", "..") } } },
            {}, { { { "a" }, "A", {} }, { { "b" }, "B", {} } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old bundle has to go before the next one is written. Otherwise Text.icns from the
        // first case would still lie in Resources, and a later case could find an icon that it
        // does not declare among its files.
        QDir(kBundlePath).removeRecursively();
        const auto bundle = makeBundle(c.info, c.resourceFiles);
        ASSERT_TRUE(bundle);
        expectTypes(AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(bundle, c.info), c.expected);
    }
}

TEST(AppItemSupportedFileTypeTest, NothingWithoutBundleOrDictionary)
{
    const QVariantMap info { { "CFBundleDocumentTypes", QVariantList { documentType({ "txt" }, "Text") } } };
    const auto bundle = makeBundle(info);
    EXPECT_TRUE(AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(nullptr, info).isEmpty());
    // The bundle's own Info.plist declares "txt", and still the list is empty: the types are taken
    // from the dictionary that is passed in, not read again from the bundle.
    EXPECT_TRUE(AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(bundle, QVariant()).isEmpty());
    // A list that contains the right dictionary is not a dictionary and gives nothing.
    EXPECT_TRUE(
        AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(bundle, QVariantList { info }).isEmpty());
    // The same bundle and dictionary do give one type together, so the empty lists above come from
    // the argument left out and not from a faulty setup.
    EXPECT_EQ(AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(bundle, info).size(), 1);
}

TEST(AppItemSupportedFileTypeTest, UsedExtensionsAreSharedAcrossCalls)
{
    QSet<QString> used { "txt" };
    // The set is both read and extended by these calls. Here "txt" is already taken, so nothing
    // remains and no type is made. In the next call "txt" is skipped, the first "md" enters the
    // set and thereby bars the second, which leaves a single "md".
    EXPECT_FALSE(AppItemSupportedFileType::CreateWithExtensions({ "txt" }, {}, "Text", used));
    const auto type = AppItemSupportedFileType::CreateWithExtensions({ "txt", "md", "md" }, {}, "Markdown", used);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->getExtensions(), QStringList { "md" });
    EXPECT_EQ(used, (QSet<QString> { "txt", "md" }));
    // No extensions at all is treated like extensions that are all taken: the result is null.
    EXPECT_FALSE(AppItemSupportedFileType::CreateWithExtensions({}, {}, "Empty", used));
}

QImage solid(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(AppItemSupportedFileTypeTest, IconFromItsFileElseTheWorkspaceIconOfTheFirstExtension)
{
    // This test makes no bundle, so the folder has to be created first; QImage does not create
    // folders when it saves.
    QDir().mkpath(resources());
    const QString iconPath = resources() + QStringLiteral("Doc.png");
    ASSERT_TRUE(solid(Qt::blue).save(iconPath, "PNG"));

    const auto withIcon = AppItemSupportedFileType::initWithExtensions({ "vwr" }, iconPath, "Doc");
    // The loaded picture may have another pixel format, and QImage treats images of different
    // formats as unequal. Converting it first leaves only the pixels to compare.
    EXPECT_EQ(withIcon->getIcon().convertToFormat(QImage::Format_ARGB32), solid(Qt::blue));

    // There is no icon path, so the extensions decide. Of the two, only the first, "app", may be
    // used.
    const auto withoutIcon = AppItemSupportedFileType::initWithExtensions({ "app", "txt" }, {}, "Doc");
    // Calling value(0) on an empty list gives a null image, where an index would be out of range.
    EXPECT_EQ(withoutIcon->getIcon(), Platform::WorkspaceIcons::iconImagesForFileType("app").value(0));
    // Gives the check above its meaning: if both extensions had the same workspace icon, the match
    // would not show which of them was used.
    EXPECT_NE(withoutIcon->getIcon(), Platform::WorkspaceIcons::iconImagesForFileType("txt").value(0));

    // With neither a path nor an extension to go by, the icon is a null image.
    EXPECT_TRUE(AppItemSupportedFileType::initWithExtensions({}, {}, "None")->getIcon().isNull());
}

TEST(SupportedFileTypesGroupTest, KeepsTheTypesStartsExpandedAndIsNoRegisteredGroup)
{
    const AppItemSupportedFileType::List types { AppItemSupportedFileType::initWithExtensions({ "a" }, {}, "A"),
        AppItemSupportedFileType::initWithExtensions({ "b" }, {}, "B") };
    const auto group = SupportedFileTypesGroup::initWithFileTypes(types);
    // The lists hold pointers, so the group has to give back the very same type objects in the
    // same order, not equal copies.
    EXPECT_EQ(group->fileTypes(), types);
    EXPECT_TRUE(group->isOutlineViewItemExpanded());
    group->setIsOutlineViewItemExpanded(false);
    EXPECT_FALSE(group->isOutlineViewItemExpanded());

    EXPECT_TRUE(SupportedFileTypesGroup::initWithFileTypes({})->fileTypes().isEmpty());
    EXPECT_EQ(SupportedFileTypesGroup::groupName(), "Supported Document Types");
    // The answer -1 means that the name belongs to no registered group type, so this name cannot
    // be used to look up a type as the names of registered groups can.
    EXPECT_EQ(AppDependencyGroupName::GetTypeByName(SupportedFileTypesGroup::groupName()), -1);
    EXPECT_EQ(SupportedFileTypesGroup::localizedGroupName(), AppModelLocalizable::supportedFileTypesGroupName());
    // The comparison above would also pass if both texts were empty, so the text is checked on its
    // own.
    EXPECT_FALSE(SupportedFileTypesGroup::localizedGroupName().isEmpty());
}

} // namespace

} // namespace AppItemSupportedFileTypeTestFile
