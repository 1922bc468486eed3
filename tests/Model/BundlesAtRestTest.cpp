// Bundle items made from what the last reading of a bundle at rest found:
// every change of the bundle, its "Contents" folder or its Info.plist after
// that gives what a fresh reading gives.
#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/BundlesAtRest.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace BundlesAtRestTestFile {

namespace {

const QString kApplications = QStringLiteral("/Applications");
const QString kElsewhere = QStringLiteral("/tmp/bundles");

QString infoPlistOf(const QString& bundle)
{
    return bundle + QStringLiteral("/Contents/Info.plist");
}

// Also rewrites a bundle that is already there, as mkpath succeeds on an existing folder. Only the
// identifier and the display name vary; the executable is named in the property list, but no such
// file is made in MacOS.
bool writeBundle(const QString& bundle, const QString& identifier, const QString& displayName = QString())
{
    QVariantMap info { { "CFBundleIdentifier", identifier }, { "CFBundleName", "Tool" },
        { "CFBundleExecutable", "ToolBin" }, { "CFBundleShortVersionString", "1.0" } };
    if (!displayName.isEmpty())
        info.insert("CFBundleDisplayName", displayName);
    return QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"))
        && Platform::PropertyList::writeFile(infoPlistOf(bundle), info, Platform::PropertyList::Format::Xml);
}

// What a fresh reading makes of the path, without anything kept.
std::shared_ptr<BundleDepFileItem> freshItem(const QString& path)
{
    const int32_t groupType = BundleDepFileItem::GroupTypeByFileName(path);
    // A name that belongs to no bundle group gives null, which describe() turns into "none".
    if (groupType == -1)
        return nullptr;
    return BundleDepFileItem::CreateFromFileItemOfKind(FileItem::createTreeForPath(path, 0), groupType);
}

// Flattens what the tests compare into one string, so that a kept and a fresh item match only if
// each of these fields matches.
QString describe(const std::shared_ptr<BundleDepFileItem>& item)
{
    if (!item)
        return QStringLiteral("none");
    const auto bundle = item->bundleReadWithInfo();
    return QStringList { item->getBundlePath(), item->getBundleID(), item->getDisplayName(), item->getBinaryName(),
        item->getVersion(), QString::number(item->getGroupType()), item->getFileItem()->isDir() ? "folder" : "file",
        item->getFileItem()->isPackage() ? "package" : "plain", item->isInOtherApp() ? "inside" : "alone",
        bundle ? bundle->bundleIdentifier() : QStringLiteral("no bundle") }
        .join(QLatin1Char('|'));
}

bool makeLink(const QString& target, const QString& link)
{
    // symlink() fails if something already stands at the link's path, so the callers remove the
    // old entry first.
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Rewrites the file in place with bytes of the same length and puts its
// modification time back: only its change time tells.
bool rewriteInPlaceKeepingTime(const QString& path, const QByteArray& from, const QByteArray& to)
{
    struct stat before { };
    if (stat(QFile::encodeName(path).constData(), &before) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The new bytes must fill exactly the old ones' place: a shorter text would leave old bytes at
    // the end, and a longer one would change the size. A text that isn't found counts as a
    // failure, since nothing would change.
    if (!bytes.contains(from) || from.size() != to.size())
        return false;
    bytes.replace(from, to);
    // readAll() leaves the position at the end, so without the seek the new bytes would be
    // appended.
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    // Buffered bytes must reach the file before its times are set, as a later write would move the
    // modification time again.
    file.close();
    const timespec times[2] = { before.st_atim, before.st_mtim };
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

TEST(BundlesAtRestTest, AKeptBundleFollowsEveryChangeOfItsEntries)
{
    BundlesAtRest::clear();
    // The two link cases below point at this bundle, so it has to exist before they run.
    ASSERT_TRUE(writeBundle(kElsewhere + "/Other.app", "com.example.other"));
    struct ChangeCase {
        const char* name;
        std::function<bool(const QString& bundle)> change;
        // The identifier the item then holds; empty for no item.
        QString identifier;
        // Whether the reading is the one kept before.
        bool reused;
    };
    const std::vector<ChangeCase> cases = {
        { "unchanged", [](const QString&) { return true; }, "com.example.aaaa", true },
        { "Info.plist rewritten", [](const QString& bundle) { return writeBundle(bundle, "com.example.rewritten"); },
            "com.example.rewritten", false },
        { "Info.plist rewritten in place, its time put back",
            [](const QString& bundle) {
                // Both identifiers have 16 characters, so the size stays as it was too. XML holds
                // the identifier as plain text, which lets the bytes be found.
                return rewriteInPlaceKeepingTime(infoPlistOf(bundle), "com.example.aaaa", "com.example.bbbb");
            },
            "com.example.bbbb", false },
        { "display name added",
            [](const QString& bundle) { return writeBundle(bundle, "com.example.aaaa", "Shown Name"); },
            "com.example.aaaa", false },
        { "Contents spelled in lower case",
            [](const QString& bundle) { return QDir().rename(bundle + "/Contents", bundle + "/contents"); }, "",
            false },
        { "Info.plist removed", [](const QString& bundle) { return QFile::remove(infoPlistOf(bundle)); }, "", false },
        { "Info.plist become a link to another one",
            [](const QString& bundle) {
                // The link leads to a readable property list with a valid identifier, yet no item
                // is expected: what counts is that the entry itself is a link.
                return QFile::remove(infoPlistOf(bundle))
                    && makeLink(infoPlistOf(kElsewhere + "/Other.app"), infoPlistOf(bundle));
            },
            "", false },
        { "bundle become a link to another one",
            [](const QString& bundle) {
                return QDir(bundle).removeRecursively() && makeLink(kElsewhere + "/Other.app", bundle);
            },
            "", false },
        { "another bundle moved in",
            [](const QString& bundle) {
                // The replacement is written whole under another name and then renamed to the
                // freed path, so the path stays the same while the folder behind it is another
                // one.
                return QDir(bundle).removeRecursively()
                    && writeBundle(kApplications + "/Moved.app", "com.example.moved")
                    && QDir().rename(kApplications + "/Moved.app", bundle);
            },
            "com.example.moved", false },
    };
    // Gives each case a bundle of its own, such as /Applications/Case0.app for the first, so that
    // one wait serves all the cases.
    const auto bundleOf = [](size_t index) { return kApplications + QStringLiteral("/Case%1.app").arg(index); };
    for (size_t index = 0; index < cases.size(); ++index)
        ASSERT_TRUE(writeBundle(bundleOf(index), "com.example.aaaa"));
    // At rest, each bundle is read once and kept.
    sleep(3);
    // Holding the first readings also keeps their addresses from being used again, so that
    // comparing pointers later really tells a new reading from the kept one.
    std::vector<std::shared_ptr<Platform::Bundle>> first;
    for (size_t index = 0; index < cases.size(); ++index) {
        const auto item = BundlesAtRest::itemAtPath(bundleOf(index));
        ASSERT_TRUE(item) << cases[index].name;
        EXPECT_EQ(describe(item), describe(freshItem(bundleOf(index)))) << cases[index].name;
        first.push_back(item->bundleReadWithInfo());
    }
    // Each change shows at once, while the changed entries are new, and
    // once they are at rest again.
    for (size_t index = 0; index < cases.size(); ++index)
        ASSERT_TRUE(cases[index].change(bundleOf(index))) << cases[index].name;
    for (const bool atRest : { false, true }) {
        if (atRest)
            sleep(3);
        for (size_t index = 0; index < cases.size(); ++index) {
            const ChangeCase& c = cases[index];
            const QString bundle = bundleOf(index);
            const auto item = BundlesAtRest::itemAtPath(bundle);
            EXPECT_EQ(describe(item), describe(freshItem(bundle))) << c.name << (atRest ? ", at rest" : "");
            // A null item stands as an empty string, which equals the "" of the cases that expect
            // none.
            EXPECT_EQ(item ? item->getBundleID() : QString(), c.identifier) << c.name << (atRest ? ", at rest" : "");
            if (!atRest) {
                // Without an item the left side is false, so the cases that end without one have
                // reused set to false.
                EXPECT_EQ(item && item->bundleReadWithInfo() == first[index], c.reused) << c.name;
            }
            // A fresh item each time: items are changed by the scan that
            // takes them.
            if (item) {
                // The first item is still held here, so the second lookup can't get the same
                // address by chance.
                EXPECT_NE(item, BundlesAtRest::itemAtPath(bundle)) << c.name;
            }
        }
    }
}

TEST(BundlesAtRestTest, ABundleChangedJustNowIsReadEveryTime)
{
    BundlesAtRest::clear();
    const QString bundle = kApplications + QStringLiteral("/Fresh.app");
    ASSERT_TRUE(writeBundle(bundle, "com.example.fresh"));
    const auto once = BundlesAtRest::itemAtPath(bundle);
    const auto twice = BundlesAtRest::itemAtPath(bundle);
    ASSERT_TRUE(once && twice);
    EXPECT_EQ(twice->getBundleID(), QStringLiteral("com.example.fresh"));
    // No wait came before the two lookups, so the entries were still new. Both items are alive, so
    // different pointers mean two readings and not a reused address.
    EXPECT_NE(once->bundleReadWithInfo(), twice->bundleReadWithInfo());
}

} // namespace BundlesAtRestTestFile
