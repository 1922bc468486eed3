/*
 * Switches launch agents, daemons and sandboxed login helpers on and off through the shared
 * EnableItemManager and compares what it reports with what launchd's job store then holds. Tests
 * that need files describe them on a SampleMac and build it before wrapping a path in an item. The
 * helpers at the top start a switch, run the loop until the completion answers and return that
 * answer. A test then reads the item's own enabled flag and, where it matters, the job store, the
 * description files and the list of administrator requests, so that a reported success has to
 * agree with its effects.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/Extensions/EnableItemManager.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace EnableItemManagerTestFile {

namespace {

using Domain = Platform::LaunchdJobStore::Domain;
using Platform::LaunchdJobStore;

// The flags are taken as given and not checked against the path, so a caller passes the pair that
// fits the folder: false, false under ~/Library/LaunchAgents, true, false under
// /Library/LaunchAgents and true, true under /Library/LaunchDaemons.
std::shared_ptr<LaunchAgentExtItem> agentAt(const QString& path, bool system, bool daemon)
{
    const auto item = GenericExtItem::create<LaunchAgentExtItem>(nullptr, false, path);
    item->setIsSystem(system);
    item->setIsDaemon(daemon);
    return item;
}

// Switches the item and waits for the outcome.
template <class Item>
std::optional<bool> change(const std::shared_ptr<Item>& item, bool enable,
    void (EnableItemManager::*enabling)(const std::shared_ptr<Item>&, EnableItemManager::Completion),
    void (EnableItemManager::*disabling)(const std::shared_ptr<Item>&, EnableItemManager::Completion))
{
    // Empty until the completion runs, so the result has three states: true, false, and empty when
    // the wait ran out. A comparison with either true or false fails on the empty one, which keeps
    // a missing answer from passing as a refusal.
    std::optional<bool> performed;
    // Both member pointers have the same type, so one conditional can choose between them. The
    // parentheses around the whole manager.*(...) are needed because a call binds tighter than the
    // .* operator.
    auto& manager = EnableItemManager::sharedManager();
    (manager.*(enable ? enabling : disabling))(item, [&performed](bool done) { performed = done; });
    Platform::RunLoop::runUntil([&performed] { return performed.has_value(); }, 60);
    return performed;
}

std::optional<bool> switchAgent(const std::shared_ptr<LaunchAgentExtItem>& item, bool enable)
{
    return change(item, enable, &EnableItemManager::enableLaunchAgentItem, &EnableItemManager::disableLaunchAgentItem);
}

std::optional<bool> switchHelper(const std::shared_ptr<LoginItemExtItem>& item, bool enable)
{
    return change(
        item, enable, &EnableItemManager::enableSandboxedLoginItem, &EnableItemManager::disableSandboxedLoginItem);
}

// The path is that of the containing application, not of the helper. The item's bundle ID is still
// the helper's, found under Contents/Library/LoginItems, as the test of the switch asserts before
// it goes on.
std::shared_ptr<LoginItemExtItem> helperOf(const QString& application)
{
    const auto item = GenericExtItem::create<LoginItemExtItem>(nullptr, true, application);
    item->setIsSandboxedLoginItem(true);
    return item;
}

QString caches()
{
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/Caches");
}

} // namespace

// Labels and paths come from files any program may write: whatever they
// hold, they reach launchctl as words of their own and change that one job.
TEST(EnableItemManagerTest, AnAgentWithAnyLabelAndPathIsSwitchedAsItsOwnJob)
{
    // The label holds a double quote, a command substitution in both spellings and a real line
    // feed. A shell that expanded it would run touch and leave /private/tmp/pwned behind, which is
    // looked for after the switch.
    const QString label = QStringLiteral("com.odd\"$(touch /private/tmp/pwned)`id`\nnext");
    SampleMac mac;
    const QString path = mac.addLaunchAgent("~/Library/LaunchAgents/odd \"$(touch pwned)\" 'x'.plist", label,
        { "/Applications/Odd.app/Contents/MacOS/Odd" });
    ASSERT_TRUE(mac.build());
    const auto item = agentAt(path, false, false);
    // The label has to come back from the property list unchanged, or the lookups below would
    // compare against another name.
    ASSERT_EQ(item->label(), label);

    EXPECT_EQ(switchAgent(item, true), true);
    EXPECT_TRUE(item->isEnabled());
    const auto loaded = LaunchdJobStore::copyAllJobDictionaries(Domain::User);
    // A count of exactly one shows that the line feed did not split the label into two jobs and
    // that nothing else was loaded along with it.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first().value("Label").toString(), label);
    EXPECT_FALSE(QFileInfo::exists("/private/tmp/pwned"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path() + "/pwned"));

    EXPECT_EQ(switchAgent(item, false), true);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(LaunchdJobStore::copyAllJobDictionaries(Domain::User).isEmpty());
    // Switching off has two effects: the job leaves the loaded list and an override is recorded
    // under the full label. The empty list above would not show the second.
    EXPECT_EQ(LaunchdJobStore::disabledOverride(Domain::User, label), true);
    EXPECT_TRUE(AdministratorPrompt::requests().isEmpty()) << "the user's own job needs no administrator";
}

TEST(EnableItemManagerTest, OnlyASystemDaemonAsksForTheAdministratorAndOnlyOnce)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    SampleMac mac;
    const QString daemon
        = mac.addLaunchAgent("/Library/LaunchDaemons/com.vault.daemon.plist", "com.vault.daemon", { "/usr/bin/true" });
    const QString common
        = mac.addLaunchAgent("/Library/LaunchAgents/com.vault.agent.plist", "com.vault.agent", { "/usr/bin/true" });
    ASSERT_TRUE(mac.build());

    // The agent goes first, while the list of requests is still empty, so a prompt raised for it
    // is seen before the daemon adds one of its own.
    const auto agent = agentAt(common, true, false);
    EXPECT_EQ(switchAgent(agent, true), true);
    EXPECT_TRUE(AdministratorPrompt::requests().isEmpty());

    // The daemon is switched twice and the requests are counted once at the end: 2 would mean that
    // switching off asked again, 0 that neither switch asked.
    const auto item = agentAt(daemon, true, true);
    EXPECT_EQ(switchAgent(item, true), true);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(LaunchdJobStore::jobDictionary(Domain::System, "com.vault.daemon"));
    EXPECT_EQ(switchAgent(item, false), true);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(LaunchdJobStore::jobDictionary(Domain::System, "com.vault.daemon"));
    EXPECT_EQ(AdministratorPrompt::requests().size(), 1) << "one password for the run";
}

TEST(EnableItemManagerTest, AFailedCommandLeavesTheItemInTheStateItHad)
{
    // Nothing is written at this path in this test, so the command has no property list to work on
    // and must report false.
    const auto gone = agentAt(QStringLiteral("/Library/LaunchAgents/com.gone.plist"), true, false);
    // Set by hand so that there is a state to lose: had the item started as disabled, a flag
    // wrongly cleared by the failed command would look the same as one left alone.
    gone->setIsEnabled(true);
    EXPECT_EQ(switchAgent(gone, false), false);
    EXPECT_TRUE(gone->isEnabled());
}

TEST(EnableItemManagerTest, AHelperIsSwitchedThroughADescriptionWrittenForTheOccasion)
{
    SampleMac mac;
    const QString application = mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" });
    const QString helper = mac.addApplication({ .name = "SyncHelper",
        .bundleId = "com.syncer.helper",
        .folder = application + QStringLiteral("/Contents/Library/LoginItems") });
    ASSERT_TRUE(mac.build());
    const auto item = helperOf(application);
    ASSERT_EQ(item->bundleID(), QStringLiteral("com.syncer.helper"));
    // A stale description, as a link to a file of someone else's.
    QDir().mkpath(caches());
    const QString target = QStringLiteral("/private/tmp/target.plist");
    // Opening for writing creates the file, and the temporary QFile closes it again at the end of
    // the statement. It stays at 0 bytes, which the size check after the switch relies on.
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    const QString description = caches() + QStringLiteral("/com.syncer.helper.plist");
    ASSERT_TRUE(QFile::link(target, description));

    EXPECT_EQ(switchHelper(item, true), true);
    EXPECT_TRUE(item->isEnabled());
    const auto job = LaunchdJobStore::jobDictionary(Domain::User, "com.syncer.helper");
    ASSERT_TRUE(job);
    // The first program argument is the helper inside the application bundle, not the application
    // whose path the item was given.
    EXPECT_EQ(job->value("ProgramArguments").toList().value(0).toString(), helper);
    // QFileInfo::exists follows links and answers false for a dangling one, so isSymLink is asked
    // as well to be sure that the name itself is gone.
    EXPECT_FALSE(QFileInfo::exists(description) || QFileInfo(description).isSymLink()) << "written for one command";
    EXPECT_EQ(QFileInfo(target).size(), 0) << "the link's target is not written";

    // The helper's place is asked at the time of the request.
    const QString moved = QFileInfo(application).path() + QStringLiteral("/Syncer 2.app");
    // The item was created with the old path and is not told of the move, so a location remembered
    // from switching on would now point at nothing.
    ASSERT_TRUE(QDir().rename(application, moved));
    EXPECT_EQ(switchHelper(item, false), true);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(LaunchdJobStore::jobDictionary(Domain::User, "com.syncer.helper"));
    EXPECT_FALSE(QFileInfo::exists(description));

    // A command that fails leaves the item as it was, and its description.
    const QString store = LaunchdJobStore::folder();
    // Without the write bit no job can be recorded in the store's folder, so the command fails,
    // while reading and searching it still work.
    ASSERT_TRUE(QFile::setPermissions(store, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(switchHelper(item, true), false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(description)) << "kept after a failed command";
    // The checks since the bit was taken away are EXPECTs, which go on after a failure, so the
    // folder gets it back either way.
    QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(EnableItemManagerTest, AHelperWhoseIdentifierWouldLeaveTheCachesOrIsUnknownFailsAtOnce)
{
    SampleMac mac;
    const QString application = mac.addApplication({ .name = "Tricky", .bundleId = "com.tricky" });
    mac.addApplication({ .name = "Escape",
        .bundleId = "../../LaunchAgents/evil",
        .folder = application + QStringLiteral("/Contents/Library/LoginItems") });
    // An ordinary helper for the last part of the test: when com.plain is refused there, the
    // linked Caches folder is the only thing out of the ordinary.
    const QString plainly = mac.addApplication({ .name = "Plainly", .bundleId = "com.plainly" });
    mac.addApplication({ .name = "Plain",
        .bundleId = "com.plain",
        .folder = plainly + QStringLiteral("/Contents/Library/LoginItems") });
    ASSERT_TRUE(mac.build());
    // The first three would name something other than a plain file in Caches once joined to its
    // path. The last is well formed but belongs to no application built here, so it has to fail
    // for being unknown.
    for (const QString& identifier : { QStringLiteral("../../LaunchAgents/evil"), QStringLiteral(".."),
             QStringLiteral("."), QStringLiteral("com.nobody.knows") }) {
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_TRUE(EnableItemManager::sharedManager().createLoginItemSetupPlistForBundleID(identifier).isNull());
    }
    const auto item = helperOf(application);
    std::optional<bool> performed;
    EnableItemManager::sharedManager().enableSandboxedLoginItem(item, [&](bool done) { performed = done; });
    // The loop is not run between the call and this check, so the completion must have been called
    // before enableSandboxedLoginItem returned.
    EXPECT_EQ(performed, false) << "at once, on the calling thread";
    EXPECT_TRUE(QDir(PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/LaunchAgents"))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());

    // A Caches folder that is a link is no folder of the user's own.
    QDir(caches()).removeRecursively();
    QDir().mkpath(QStringLiteral("/private/tmp/elsewhere"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/private/tmp/elsewhere"), caches()));
    EXPECT_TRUE(EnableItemManager::sharedManager().createLoginItemSetupPlistForBundleID("com.plain").isNull());
    // A null result alone would not show that nothing had been written through the link before the
    // refusal.
    EXPECT_TRUE(QDir(QStringLiteral("/private/tmp/elsewhere")).isEmpty());

    // Removing a session item without a name has nothing to run.
    std::optional<bool> removed;
    EnableItemManager::sharedManager().removeNonSandboxedLoginItemWithName(
        QString(), [&](bool success, std::optional<Platform::Error> error) { removed = success && !error; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return removed.has_value(); }, 30));
    EXPECT_TRUE(*removed);
}

} // namespace EnableItemManagerTestFile
