/*
 * Checks a persistent record of application versions already seen: how an entry is spelled as
 * text, when adding one counts as new, and what survives a save and a reload. Most tests build a
 * storage, add infos, save, and then look at the property list directly or through a second
 * storage on the same path. The tests on the default location share one path, so those that expect
 * an empty record need a start without a saved file there.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/AppsList/InstalledAppsStorage.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace InstalledAppsStorageTestFile {

namespace {

// Put together here instead of asking a storage for its location, so that comparing the two
// notices when the storage moves its file.
QString expectedLocation()
{
    return PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport()
        + "/InstalledApps/storage.plist";
}

// A file that can't be read gives an empty map, so the callers' checks fail on a missing key or a
// size of 0 and no empty result is dereferenced.
QVariantMap readRecordFile(const QString& path)
{
    const auto root = Platform::PropertyList::readFile(path);
    return root ? root->toMap() : QVariantMap();
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// calling test carries on.
void writeRecordFile(const QString& path, const QVariant& root)
{
    // The caller builds its storage after this call, so the folder may not exist yet. mkpath also
    // succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(Platform::PropertyList::writeFile(path, root, Platform::PropertyList::Format::Xml));
}

TEST(InstalledAppsStorageTest, RecordTextsAreCompactJsonWithEscapedSlashes)
{
    struct Case {
        InstalledAppCollectedInfo info;
        const char* text;
    };
    // A field given as {} becomes "?", while an empty string stays "", so the two never share a
    // text. A slash gains a backslash, as in a\/b, and the single backslash in 2\3 is doubled.
    const Case cases[] = {
        { { "com.example.notes", "Notes", "1.2" }, R"(["com.example.notes","Notes","1.2"])" },
        { { {}, "Notes", "1.2" }, R"(["?","Notes","1.2"])" },
        { { {}, {}, {} }, R"(["?","?","?"])" },
        { { "", "", "" }, R"(["","",""])" },
        { { "com.example.a/b", "A/B \"Pro\"", "2\\3" }, R"(["com.example.a\/b","A\/B \"Pro\"","2\\3"])" },
        { { "x", "Caf\u00e9 \u65e5\u672c", "1\n2" }, "[\"x\",\"Caf\u00e9 \u65e5\u672c\",\"1\\n2\"]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InstalledAppsStorage::recordTextForInfo(c.info), QString::fromUtf8(c.text));
    }
}

TEST(InstalledAppsStorageTest, EachApplicationVersionIsNewOnce)
{
    InstalledAppsStorage storage;
    EXPECT_EQ(storage.location(), expectedLocation());
    // The folder is there right after construction, before anything is saved.
    EXPECT_TRUE(QFileInfo(QFileInfo(expectedLocation()).path()).isDir());
    EXPECT_TRUE(storage.content().isEmpty());
    EXPECT_FALSE(storage.hasChanges());

    const InstalledAppCollectedInfo notes { "com.example.notes", "Notes", "1.0" };
    EXPECT_TRUE(storage.addInfo(notes));
    EXPECT_TRUE(storage.hasChanges());
    EXPECT_FALSE(storage.addInfo(notes));
    EXPECT_FALSE(storage.addInfo({ "com.example.notes", "Notes", "1.0" }));
    EXPECT_TRUE(storage.addInfo({ "com.example.notes", "Notes", "1.1" }));
    EXPECT_TRUE(storage.addInfo({ {}, "Notes", "1.1" }));
    // Three of the five calls added something: version 1.0, version 1.1, and 1.1 without an
    // identifier, which counts as an application of its own.
    EXPECT_EQ(storage.content().size(), 3);
}

TEST(InstalledAppsStorageTest, WrittenRecordIsKnownInTheNextRun)
{
    {
        // This storage is destroyed at the end of the block, so nextRun below can only know what
        // reached the disk.
        InstalledAppsStorage storage;
        EXPECT_FALSE(QFile::exists(storage.location()));
        storage.saveStorage(); // nothing new: no file
        EXPECT_FALSE(QFile::exists(storage.location()));
        storage.addInfo({ "com.example.a/b", "A", "1" });
        storage.addInfo({ "com.example.c", {}, "2" });
        storage.saveStorage();
        EXPECT_FALSE(storage.hasChanges());
    }
    const QVariantMap root = readRecordFile(expectedLocation());
    EXPECT_EQ(root.size(), 2);
    // The type matters as well as the value: a version stored as a number is refused on loading,
    // as the table of unusable files shows.
    EXPECT_EQ(root.value("version").typeId(), QMetaType::QString);
    EXPECT_EQ(root.value("version"), "1");
    QStringList texts = root.value("content").toStringList();
    // The content is held as a set, which has no fixed order, so the texts are sorted before the
    // comparison.
    texts.sort();
    EXPECT_EQ(texts, (QStringList { R"(["com.example.a\/b","A","1"])", R"(["com.example.c","?","2"])" }));
    // The file is an XML property list.
    QFile file(expectedLocation());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));

    InstalledAppsStorage nextRun;
    EXPECT_EQ(nextRun.content().size(), 2);
    EXPECT_FALSE(nextRun.addInfo({ "com.example.a/b", "A", "1" }));
    EXPECT_FALSE(nextRun.addInfo({ "com.example.c", {}, "2" }));
    EXPECT_TRUE(nextRun.addInfo({ "com.example.c", {}, "3" }));
}

TEST(InstalledAppsStorageTest, UnusableFilesStartAnEmptyRecord)
{
    const QString known = R"(["com.example.a","A","1"])";
    struct Case {
        const char* what;
        QVariant root; // invalid: the file holds no property list
        bool loads;
    };
    // Each refused case breaks one condition of the good file. A single non-string element
    // discards the whole list, including the valid text beside it.
    const Case cases[] = {
        { "a good file", QVariantMap { { "version", "1" }, { "content", QVariantList { known } } }, true },
        { "another version", QVariantMap { { "version", "2" }, { "content", QVariantList { known } } }, false },
        { "a version that is a number", QVariantMap { { "version", 1 }, { "content", QVariantList { known } } },
            false },
        { "no version", QVariantMap { { "content", QVariantList { known } } }, false },
        { "content that is no array", QVariantMap { { "version", "1" }, { "content", known } }, false },
        { "content with a non-string element",
            QVariantMap { { "version", "1" }, { "content", QVariantList { known, 5 } } }, false },
        { "a root that is no dictionary", QVariantList { known }, false },
        { "no property list", QVariant(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = expectedLocation();
        if (c.root.isValid()) {
            writeRecordFile(path, c.root);
        } else {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            // The path is the same for all cases, so the file saved by the previous one has to be
            // truncated.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a plist");
        }
        InstalledAppsStorage storage;
        EXPECT_EQ(storage.content(), c.loads ? QSet<QString> { known } : QSet<QString> {});
        EXPECT_EQ(storage.addInfo({ "com.example.a", "A", "1" }), !c.loads);
        // Gives the good case something new to save, too. Every case then ends with two entries:
        // the known one, loaded or added again, and this one.
        storage.addInfo({ "com.example.b", "B", "1" });
        storage.saveStorage();
        // The next write replaces any unusable file with version "1".
        const QVariantMap root = readRecordFile(path);
        EXPECT_EQ(root.value("version"), "1");
        EXPECT_EQ(root.value("content").toList().size(), 2);
    }
}

TEST(InstalledAppsStorageTest, FailedWriteIsNotRetriedUntilTheNextNewApplication)
{
    const QString folder = "/tmp/record";
    const QString path = folder + "/storage.plist";
    QDir().mkpath(folder);
    InstalledAppsStorage storage(path);
    storage.addInfo({ "com.example.a", "A", "1" });
    // A folder in the file's place makes the write fail.
    QDir().mkpath(path);
    storage.saveStorage();
    // The pending flag is cleared although the write failed, and that is what stops a retry.
    EXPECT_FALSE(storage.hasChanges());
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
    // The path is free again and a write could succeed, so the absent file shows that this call
    // wrote nothing.
    storage.saveStorage();
    EXPECT_FALSE(QFile::exists(path));
    storage.addInfo({ "com.example.b", "B", "1" });
    storage.saveStorage();
    // The first application stayed in memory after the failed write and is saved together with the
    // second.
    EXPECT_EQ(readRecordFile(path).value("content").toList().size(), 2);
}

TEST(InstalledAppsStorageTest, WithoutApplicationSupportFolderTheRecordIsInMemoryOnly)
{
    // A program without bundle identifier has no folder of its own.
    const QString main = "/tmp/NoId.app";
    QDir().mkpath(main + "/Contents");
    ASSERT_TRUE(Platform::PropertyList::writeFile(main + "/Contents/Info.plist",
        QVariantMap { { "CFBundleName", "NoId" } }, Platform::PropertyList::Format::Xml));
    // Has to come before the storage is built, because the default location depends on the main
    // bundle.
    Platform::Bundle::setMainBundlePathForTesting(main);

    InstalledAppsStorage storage;
    EXPECT_TRUE(storage.location().isNull());
    EXPECT_TRUE(storage.addInfo({ "com.example.a", "A", "1" }));
    EXPECT_FALSE(storage.addInfo({ "com.example.a", "A", "1" }));
    storage.saveStorage();
    // Without a location the flag stays set after saving, unlike after a failed write, which
    // clears it.
    EXPECT_TRUE(storage.hasChanges());
}

} // namespace

} // namespace InstalledAppsStorageTestFile
