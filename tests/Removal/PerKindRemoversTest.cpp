/*
 * Runs removals of grouped items and of login items and checks the reports that come back.
 * Recorder stores what a remover tells its listener and gives the mode; Part is a group member
 * with a fixed outcome. The grouped removal is checked right after the call, while the login item
 * tests turn the run loop until a report arrives. A login item is taken out of the session list if
 * that can be written, and otherwise tried by name. The by-name hook, the session list and the
 * rights of the preferences folder outlast a test, so what a test changes in the hook or the
 * rights it puts back.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyLoginItem.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Removal/UnifiedLoginItemRemover.h"
#include "Model/Removal/UnifiedMultiItemRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <mutex>

namespace PerKindRemoversTestFile {

using RemovalTest::TestFileItem;

namespace {

// Hears the one report of an item, in a mode of its own.
class Recorder : public UnifiedRemoveItemListener {
public:
    explicit Recorder(bool toTrash = false)
        : m_toTrash(toTrash)
    {
    }
    bool isNeedRemoveToTrash() const override { return m_toTrash; }
    // The lock lets a report be stored while the test's own thread polls through all().
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool success,
        const std::optional<Platform::Error>& error) override
    {
        std::lock_guard lock(m_mutex);
        reports.push_back({ item, success, error });
    }
    // Holds the item by shared pointer, so the pointer compared later still belongs to a live
    // object.
    struct Report {
        std::shared_ptr<UnifiedRemoveItem> item;
        bool success;
        std::optional<Platform::Error> error;
    };
    // Gives a copy made under the lock, so a caller may walk it while further reports arrive.
    std::vector<Report> all()
    {
        std::lock_guard lock(m_mutex);
        return reports;
    }

private:
    bool m_toTrash;
    // Guards reports only; m_toTrash is set in the constructor and not changed after it.
    std::mutex m_mutex;
    std::vector<Report> reports;
};

// A part that reports what it is told to.
class Part : public UnifiedRemoveItem {
public:
    // The code matters only for a failing part; a successful one reports no error at all.
    Part(bool success, qint64 code = 0)
        : m_success(success)
        , m_code(code)
    {
    }
    // Reports before it returns, so a group made of such parts needs no run loop. shared_from_this
    // needs the part to be owned by a shared pointer, which is why the parts are built with
    // make_shared.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override
    {
        ++asked;
        // Notes the mode the listener handed to the part answers with, which shows whether the
        // group passes its target's mode on.
        modes.push_back(listener->isNeedRemoveToTrash());
        listener->onUnifiedItem(shared_from_this(), m_success,
            m_success ? std::nullopt : std::optional<Platform::Error>(Platform::Error(QStringLiteral("test"), m_code)));
    }
    int asked = 0;
    std::vector<bool> modes;

private:
    bool m_success;
    qint64 m_code;
};

// Adds nothing to its base: the test needs only an object whose pointer can be recognised in the
// report.
class Whole : public UnifiedRemoveItem { };

} // namespace

// The group must turn the reports of its parts into one report for the whole: success if no part
// failed, otherwise the error of the first part that did.
TEST(PerKindRemoversTest, AGroupedRemovalReportsOnce)
{
    const auto whole = std::make_shared<Whole>();
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Part>> parts;
        bool success;
        qint64 code;
    };
    // In the second case the parts end with success, error 2 and error 3, and the report must
    // carry 2. A group without parts counts as a success and still reports.
    const Case cases[] = {
        { "all three succeed",
            { std::make_shared<Part>(true), std::make_shared<Part>(true), std::make_shared<Part>(true) }, true, 0 },
        { "the second fails",
            { std::make_shared<Part>(true), std::make_shared<Part>(false, 2), std::make_shared<Part>(false, 3) }, false,
            2 },
        { "no parts", {}, true, 0 },
    };
    for (const Case& c : cases) {
        auto target = std::make_shared<Recorder>(true);
        // The parts are copied through iterators because a vector of Part pointers does not
        // convert to a vector of base pointers.
        const auto remover = UnifiedMultiItemRemover::initWithTargetListener(
            target, whole, std::vector<std::shared_ptr<UnifiedRemoveItem>>(c.parts.begin(), c.parts.end()));
        // Read without turning the run loop, so the report must have come before the call above
        // returned.
        const auto reports = target->all();
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].item, whole) << c.what;
        EXPECT_EQ(reports[0].success, c.success) << c.what;
        // A missing error reads as 0, so one line checks successes and failures alike.
        EXPECT_EQ(reports[0].error ? reports[0].error->code() : 0, c.code) << c.what;
        for (const auto& part : c.parts) {
            EXPECT_EQ(part->asked, 1) << c.what << ": every part is asked, also after a failure";
            EXPECT_EQ(part->modes, std::vector<bool> { true }) << "in the run's mode";
        }
    }
    // The parts go the real way too: two files through the file remover.
    const QString a = RemovalTest::caches() + QStringLiteral("/part-a");
    const QString b = RemovalTest::caches() + QStringLiteral("/part-b");
    RemovalTest::writeFile(a);
    RemovalTest::writeFile(b);
    auto target = std::make_shared<Recorder>(false);
    // The returned remover is dropped at once, as the checks right below expect both files to be
    // gone already.
    UnifiedMultiItemRemover::initWithTargetListener(
        target, whole, { std::make_shared<TestFileItem>(a), std::make_shared<TestFileItem>(b) });
    ASSERT_EQ(target->all().size(), 1u);
    EXPECT_TRUE(target->all()[0].success);
    EXPECT_FALSE(RemovalTest::existsWithoutFollowing(a) || RemovalTest::existsWithoutFollowing(b));
}

// The by-name removal is replaced by a hook that writes down the names it is asked for, so the
// order of the spellings can be compared exactly.
TEST(PerKindRemoversTest, ALoginItemIsTriedByItsSpellings)
{
    // The session list cannot lose the entry (its preferences folder is
    // read-only), so the removal by name is tried.
    const QUrl app = QUrl::fromLocalFile(QStringLiteral("/Applications/Foo.app"));
    // The entry has to go in before the folder is made read-only, since adding it writes there
    // too.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ app, QStringLiteral("Foo") }), 0);
    const QString preferences = QDir::homePath() + QStringLiteral("/Library/Preferences");
    QFile::setPermissions(preferences, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto record = SessionLoginItemRecord::initWithURL(app, QStringLiteral("Foo"));

    struct Case {
        QString name;
        QStringList succeeding; // the spellings the removal by name accepts
        QStringList tried;
        bool success;
    };
    // The expected order is the name with each ".app" taken out, the name as given, then the name
    // without its last ".app". "My.app Helper.app" thus gives "My Helper", "My.app Helper.app" and
    // "My.app Helper". "Foo" has no suffix to lose and gives two tries, equal ones not being
    // merged. An accepted spelling ends the tries, as in the second case.
    const Case cases[] = {
        { QStringLiteral("Foo.app"), {}, { "Foo", "Foo.app", "Foo" }, false },
        { QStringLiteral("Foo.app"), { "Foo.app" }, { "Foo", "Foo.app" }, true },
        { QStringLiteral("Foo"), {}, { "Foo", "Foo" }, false },
        { QStringLiteral("My.app Helper.app"), {}, { "My Helper", "My.app Helper.app", "My.app Helper" }, false },
    };
    for (const Case& c : cases) {
        QStringList tried;
        // The hook refers to locals of this round, so it may be called only until the round ends;
        // the next round or the code after the loop replaces it.
        UnifiedLoginItemRemover::GetInstance().setRemoveByName(
            [&](const QString& name, UnifiedLoginItemRemover::Completion completion) {
                tried.append(name);
                // Gives no error even when it refuses, so an error in the report must come from
                // the session list's status.
                completion(c.succeeding.contains(name), std::nullopt);
            });
        const auto item = AppDependencyLoginItem::initWithPath(QStringLiteral("/Applications/Foo.app"), record, c.name);
        auto listener = std::make_shared<Recorder>();
        UnifiedLoginItemRemover::GetInstance().removeItem(item, listener);
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !listener->all().empty(); }, 10)) << c.name.toStdString();
        EXPECT_EQ(tried, c.tried) << c.name.toStdString();
        const auto report = listener->all().front();
        EXPECT_EQ(report.success, c.success) << c.name.toStdString();
        if (!c.success) {
            // No try gave an error: the list's status number is the code.
            ASSERT_TRUE(report.error);
            EXPECT_EQ(report.error->domain(), QStringLiteral("com.oruvex.orthane"));
            // The status number itself is left open; it only has to be an error, and the text
            // below must quote the same number.
            EXPECT_NE(report.error->code(), 0);
            EXPECT_EQ(report.error->localizedDescription(),
                QStringLiteral("Could not remove login item. Error: %1").arg(report.error->code()));
        }
    }
    // The first error a try gave is the one reported.
    UnifiedLoginItemRemover::GetInstance().setRemoveByName(
        [](const QString& name, UnifiedLoginItemRemover::Completion completion) {
            // The tries "Foo", "Foo.app" and "Foo" answer 7, 8 and 7, and the report must carry
            // the 7 of the first, not the 8 that came after it.
            completion(false, Platform::Error(QStringLiteral("by-name"), name == QLatin1String("Foo") ? 7 : 8));
        });
    auto listener = std::make_shared<Recorder>();
    UnifiedLoginItemRemover::GetInstance().removeItem(
        AppDependencyLoginItem::initWithPath(
            QStringLiteral("/Applications/Foo.app"), record, QStringLiteral("Foo.app")),
        listener);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !listener->all().empty(); }, 10));
    ASSERT_TRUE(listener->all().front().error);
    EXPECT_EQ(listener->all().front().error->code(), 7);
    // The hook sits in a shared instance, and the next test needs the real removal by name.
    UnifiedLoginItemRemover::GetInstance().setRemoveByName(nullptr);
    QFile::setPermissions(preferences, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(PerKindRemoversTest, WhereTheSessionListRefusesALoginItemIsRemovedByNameThroughSystemEvents)
{
    // The list cannot lose the entry: its preferences folder is read-only.
    // The removal by name goes to System Events, which cannot write there
    // either, and whose error the item then carries.
    const QUrl app = QUrl::fromLocalFile(QStringLiteral("/Applications/Foo.app"));
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ app, QStringLiteral("Foo") }), 0);
    const QString preferences = QDir::homePath() + QStringLiteral("/Library/Preferences");
    QFile::setPermissions(preferences, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The item's name is "Foo.app" though the entry is called "Foo"; the error expected below
    // names "Foo", the spelling without the suffix.
    const auto item = AppDependencyLoginItem::initWithPath(QStringLiteral("/Applications/Foo.app"),
        SessionLoginItemRecord::initWithURL(app, QStringLiteral("Foo")), QStringLiteral("Foo.app"));
    auto listener = std::make_shared<Recorder>();
    UnifiedLoginItemRemover::GetInstance().removeItem(item, listener);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !listener->all().empty(); }, 60));
    // Writable again before the second removal of the same item, which has to succeed.
    QFile::setPermissions(preferences, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto report = listener->all().front();
    EXPECT_FALSE(report.success);
    ASSERT_TRUE(report.error);
    // A domain other than the remover's own shows that the script's error came through and was not
    // replaced by one made from the list's status.
    EXPECT_NE(report.error->domain(), UnifiedLoginItemRemover::kErrorDomain);
    EXPECT_EQ(report.error->localizedDescription(), QStringLiteral("Can’t delete login item \"Foo\"."));
    EXPECT_EQ(Platform::SessionLoginItemList::items().size(), 1);

    // Once the list may be written, the same item goes.
    listener = std::make_shared<Recorder>();
    // The new listener starts empty; the old one already holds a report and would end the wait at
    // once.
    UnifiedLoginItemRemover::GetInstance().removeItem(item, listener);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !listener->all().empty(); }, 60));
    EXPECT_TRUE(listener->all().front().success);
    EXPECT_TRUE(Platform::SessionLoginItemList::items().isEmpty());
}

// Only the item's own entries leave the session list, every one of them, and
// a list that cannot be read is left as it was and reported not removed.
TEST(PerKindRemoversTest, ALoginItemIsGoneWhenReportedRemovedAndOnlyIt)
{
    const QString plist = Platform::UserDefaults::pathForDomain(Platform::SessionLoginItemList::domainName());
    // Quotes and $(x) would break or change a script if the path were pasted into it as it stands.
    const QString odd = QStringLiteral("/Applications/It's \"Q\" \u00e9 $(x).app");
    // Shares its display name with the entry in /Applications, so a removal that matched by name
    // alone would take the wrong one.
    const QString inHome = QDir::homePath() + QStringLiteral("/Applications/Foo.app");
    const Platform::SessionLoginItemEntry foo { QUrl::fromLocalFile(QStringLiteral("/Applications/Foo.app")), "Foo" };
    const Platform::SessionLoginItemEntry homeFoo { QUrl::fromLocalFile(inHome), "Foo" };
    const Platform::SessionLoginItemEntry oddOne { QUrl::fromLocalFile(odd), "It's \"Q\" \u00e9 $(x)" };
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    struct Case {
        const char* what;
        QList<Platform::SessionLoginItemEntry> list;
        Platform::SessionLoginItemEntry removed;
        QStringList left; // the URLs left; none when the list is then made unreadable
        QFileDevice::Permissions permissions;
        QByteArray content; // replaces the list when given
    };
    // For "listed twice" the list is foo, homeFoo, foo; removing foo must leave homeFoo alone. The
    // last two cases cannot be read, one for its rights and one for its broken content.
    const Case cases[] = {
        { "same name, another place", { homeFoo, foo }, foo, { homeFoo.url.toString() }, readWrite, {} },
        { "quotes, Unicode and shell text", { foo, oddOne }, oddOne, { foo.url.toString() }, readWrite, {} },
        { "listed twice", { foo, homeFoo, foo }, foo, { homeFoo.url.toString() }, readWrite, {} },
        { "unreadable", { foo }, foo, {}, QFileDevice::WriteOwner, {} },
        { "not a property list", {}, foo, {}, readWrite, QByteArrayLiteral("<?xml version=\"1.0\"?><plist><dict>") },
    };
    for (const Case& c : cases) {
        // Each round starts without a list, so entries, rights and broken content of the round
        // before do not carry over.
        QFile::remove(plist);
        for (const auto& entry : c.list)
            ASSERT_EQ(Platform::SessionLoginItemList::appendItem(entry), 0) << c.what;
        if (!c.content.isEmpty())
            RemovalTest::writeFile(plist, c.content);
        // The bytes are taken before the rights change, because a file with only the write right
        // could no longer be opened for reading.
        QFile stored(plist);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << c.what;
        const QByteArray before = stored.readAll();
        stored.close();
        ASSERT_TRUE(QFile::setPermissions(plist, c.permissions)) << c.what;
        // True for the first three cases, and it decides which outcome the checks below expect.
        const bool readable = c.permissions == readWrite && c.content.isEmpty();

        const auto item = AppDependencyLoginItem::initWithPath(c.removed.url.toLocalFile(),
            SessionLoginItemRecord::initWithURL(c.removed.url, c.removed.displayName), c.removed.displayName);
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
        // The result is 1 for a failed item as well, so the outcome has to be read from the
        // failures below.
        EXPECT_EQ(RemovalTest::runToCompletion(remover, { item }, nullptr), 1) << c.what;
        EXPECT_EQ(remover->getNotRemovedInfo()->empty(), readable) << c.what;
        // An item whose list cannot be read must not pass for gone: not finding the entry is no
        // proof that it left.
        EXPECT_EQ(item->checkIsRemovedByUser(), readable) << c.what;
        ASSERT_TRUE(QFile::setPermissions(plist, readWrite)) << c.what;
        if (readable) {
            QStringList left;
            for (const auto& entry : Platform::SessionLoginItemList::items())
                left << entry.url.toString();
            EXPECT_EQ(left, c.left) << c.what;
        } else {
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(stored.readAll(), before) << c.what << ": left as it was";
            stored.close();
            // The test for an empty list comes first, because there would be no first element to
            // take the error from.
            const auto failure = remover->getNotRemovedInfo()->empty()
                ? std::optional<Platform::Error>()
                : (*remover->getNotRemovedInfo()->begin())->error();
            ASSERT_TRUE(failure) << c.what;
            // The removal by name through System Events was tried too, and
            // found nothing it could remove: its error is the item's.
            EXPECT_EQ(failure->localizedDescription(), QStringLiteral("Can’t get login item \"Foo\".")) << c.what;
        }
    }
}

} // namespace PerKindRemoversTestFile
