// The rules of discovery that need no full search: the identifiers taken
// from the names in the user's Library, the strength of an identifier, and
// the path filter.
#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsSearcherBase.h"
#include "Model/AppsList/BundleIDsSearcher.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

namespace {

const QString kNamesFolder = QStringLiteral("/tmp/names");

struct NameCase {
    const char* name;
    bool isFolder;
    const char* expected; // empty: no identifier
};

// Lays the entries out for real and answers the identifier found for each.
QHash<QString, QString> identifiersFor(
    const std::vector<NameCase>& cases, QString (*identifierFromChild)(const std::shared_ptr<FileItem>&))
{
    QDir().mkpath(kNamesFolder);
    for (const NameCase& c : cases) {
        const QString path = kNamesFolder + QLatin1Char('/') + QString::fromUtf8(c.name);
        if (c.isFolder) {
            QDir().mkpath(path);
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }
    QHash<QString, QString> found;
    const auto tree = FileItem::createTreeForPath(kNamesFolder, 1);
    const auto children = tree ? tree->getChildren() : std::nullopt;
    if (!children)
        return found;
    for (const auto& child : *children)
        found.insert(child->getNameWithExt(), identifierFromChild(child));
    return found;
}

TEST(BundleIDsSearcher, IdentifiersFromContainerAndPreferenceNames)
{
    const std::vector<NameCase> cases = {
        { "com.example.notes.plist", false, "com.example.notes" },
        { "com.example.shared.LSSharedFileList.plist", false, "com.example.shared" },
        { "com.example.plist", false, "" },
        { "loginwindow.plist", false, "" },
        { ".GlobalPreferences.plist", false, "" },
        { "widget-com.example.clock", true, "com.example.clock" },
        { "widget-com.example.weather.plist", false, "com.example.weather" },
        { "com.example.container", true, "com.example.container" },
        // A file loses its last extension even when it is no ".plist".
        { "com.example.cache", false, "" },
        { "com.example.twice.plist.plist", false, "com.example.twice" },
        { "com.example.list.LSSharedFileList", true, "com.example.list" },
        { ".plist", false, "" },
        { ".LSSharedFileList.plist", false, "" },
        { "ByHost", true, "" },
    };
    const QHash<QString, QString> found = identifiersFor(cases, &BundleIDsSearcher::separateBundleID);
    ASSERT_EQ(found.size(), qsizetype(cases.size()));
    for (const NameCase& c : cases)
        EXPECT_EQ(found.value(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(BundleIDsSearcher, IdentifiersFromSavedStateNames)
{
    const std::vector<NameCase> cases = {
        { "com.example.notes.savedState", true, "com.example.notes" },
        { "com.example.notes", true, "" },
        { "com.example.notes.savedStateOld", true, "" },
        { "com.example.notes.plist", false, "" },
    };
    const QHash<QString, QString> found
        = identifiersFor(cases, &BundleIDsSearcher::savedApplicationStateBundleIdFromFile);
    ASSERT_EQ(found.size(), qsizetype(cases.size()));
    for (const NameCase& c : cases)
        EXPECT_EQ(found.value(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(BundleIdItem, StrongOnlyWhenAskedNotSystemAndNotKnownAsPartOfAnotherApp)
{
    auto group = [](const char* id, std::optional<bool> separate) {
        const auto domain = DomainBundleIdentifier::initWithBundleId(QString::fromUtf8(id));
        return std::pair { domain->uniqueIdentifier(),
            KnowledgeRecordGroup::initWithDomainIdentifier(domain, std::nullopt, separate, std::nullopt, nullptr) };
    };
    KnowledgeBase::RecordGroups groups;
    for (const auto& [key, value] :
        { group("com.example.yes", true), group("com.example.no", false), group("com.example.unstated", std::nullopt) })
        groups.insert(key, value);
    KnowledgeBase::sharedInstance()->setRecordGroups(groups);

    struct Case {
        const char* id;
        bool askedStrong;
        bool expected;
    };
    const Case cases[] = {
        { "com.example.free", true, true },
        { "com.example.free", false, false },
        { "com.example.yes", true, true },
        { "com.example.unstated", true, true },
        { "com.example.no", true, false },
        // The knowledge base keys without case.
        { "COM.EXAMPLE.NO", true, false },
        { "com.apple.Safari", true, false },
        { "com.applesauce.mixer", true, true },
    };
    for (const Case& c : cases) {
        const auto item = BundleIdItem::bundleId(QString::fromUtf8(c.id), c.askedStrong);
        ASSERT_TRUE(item) << c.id;
        EXPECT_EQ(item->str(), QString::fromUtf8(c.id));
        EXPECT_EQ(item->strongAppReference(), c.expected) << c.id;
    }
    EXPECT_FALSE(BundleIdItem::bundleId(QString(), true));
    EXPECT_FALSE(BundleIdItem::bundleId(QStringLiteral(""), false));
}

TEST(AppsSearcherBase, PathFilter)
{
    ASSERT_TRUE(ScanLocationManager::shared().addUserLocation(QStringLiteral("/Volumes/Disk/Apps")));
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    struct Case {
        QString path;
        int32_t source;
        bool expected;
    };
    const Case cases[] = {
        { QStringLiteral("/private/var/folders/ab/T/X.app"), SearchSourceFileManager, false },
        { QStringLiteral("/private/var/folders/ab/T/X.app"), SearchSourceBundleId, false },
        { QStringLiteral("/Applications/X.app"), SearchSourceSpotlight, true },
        { home + QStringLiteral("/Downloads/X.app"), SearchSourceBundleId, true },
        { QStringLiteral("/Volumes/Disk/Apps/Sub/X.app"), SearchSourceSpotlight, true },
        { QStringLiteral("/Volumes/Other/X.app"), SearchSourceFileManager, true },
        // Elsewhere the folder's access decides; every folder is readable here.
        { QStringLiteral("/Volumes/Other/X.app"), SearchSourceBundleId, true },
    };
    const auto searcher = AppsSearcherBase::init();
    for (const Case& c : cases)
        EXPECT_EQ(searcher->shouldDisplayAppWithPath(c.path, c.source), c.expected)
            << c.path.toStdString() << " from " << c.source;
}

} // namespace
