/*
 * Checks a typed setting that caches its value over the user defaults store, along with its
 * listeners, its delegate, the bridges that wrap it and the settings class built from such items.
 * A write goes from the item past the delegate into store and cache and then out to the listeners,
 * who log what the item held when they were told. Most cases compare three views after a step: the
 * item, the raw store and that log. Store and settings class are shared by the whole process, so
 * cases about defaults and first reads need a process in which no earlier case has touched the
 * same keys.
 */
#include <gtest/gtest.h>

#include "Core/BouncingArrow.h"
#include "Core/BoolPreferenceItemBridge.h"
#include "Core/DoublePreferenceItemBridge.h"
#include "Core/IntPreferenceItemBridge.h"
#include "Core/PreferenceItem.h"
#include "Core/UserDefaultsSettings.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QString>

#include <vector>

// How a case of RemoveModeTest shows in the list of tests: the stored value and
// the mode. Outside the file's namespace, where the printer finds it by the
// pair's types.
static void PrintTo(const std::pair<QVariant, RemoveMode>& stored, std::ostream* out)
{
    // The text becomes part of a test name, so it is built from letters and digits for the values
    // used here. A stored number 0 gives "Number0MeansFinder", the text "0" gives
    // "Text0MeansShell" and an invalid variant gives "NothingMeansShell", which keeps the three
    // apart.
    const QVariant& value = stored.first;
    *out << (!value.isValid()                      ? std::string("Nothing")
            : value.typeId() == QMetaType::QString ? "Text" + value.toString().toStdString()
                                                   : "Number" + value.toString().toStdString())
         << (stored.second == RemoveMode::finder ? "MeansFinder" : "MeansShell");
}

namespace PreferenceItemTestFile {

namespace {

Platform::UserDefaults& store()
{
    return Platform::UserDefaults::standardUserDefaults();
}

// Writes past the items, straight into the store. An item that has already cached a value does not
// notice, so a case that wants the item to see the value must call this before the item's first
// read or after a remove().
void storeObject(const QString& key, const QVariant& value)
{
    store().setObject(key, value);
    store().synchronize();
}

// Records what it is told, with the value the item held at that moment.
class RecordingListener : public PreferenceItemListener<int64_t> {
public:
    // Both listeners of the fixture append to one log, which is how the order between them becomes
    // visible. The log is held by reference and must outlive the listener.
    RecordingListener(std::vector<std::string>& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    void preferenceItemValueChanged(PreferenceItem<int64_t>& item) override
    {
        // Reading the item inside the callback is deliberate: the entry proves that the new value
        // was in place before the listeners were told, as in "second changed 12".
        m_log.push_back(m_name + " changed " + std::to_string(item.value()));
    }
    void preferenceItemChangeRefused(PreferenceItem<int64_t>& item) override
    {
        m_log.push_back(m_name + " refused " + std::to_string(item.value()));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Answers the item's question whether a write may go ahead, and keeps the value the item held at
// each question, so a case can tell that it was asked before the change and not after.
class Gatekeeper : public PreferenceItemDelegate<int64_t> {
public:
    bool allow = true;
    std::vector<int64_t> askedWith;
    bool preferenceItemShouldSave(PreferenceItem<int64_t>& item) override
    {
        askedWith.push_back(item.value());
        return allow;
    }
};

class PreferenceItemTest : public testing::Test {
protected:
    const QString key = QStringLiteral("Test:Number");
    PreferenceItem<int64_t> item { key, 7 };
    // Declared before the listeners because their initializers bind to it, and members are
    // initialized in the order of declaration.
    std::vector<std::string> log;
    // These pointers are what keeps the listeners alive. The item's list does not own them, so a
    // case ends a listener by resetting its pointer.
    std::shared_ptr<RecordingListener> first = std::make_shared<RecordingListener>(log, "first");
    std::shared_ptr<RecordingListener> second = std::make_shared<RecordingListener>(log, "second");

    void SetUp() override
    {
        item.listeners().addDelegate(first);
        item.listeners().addDelegate(second);
    }
};

} // namespace

TEST_F(PreferenceItemTest, WritingTheCurrentValueStoresNothing)
{
    // The key is absent, yet 7 equals the default the item reads, so the write is dropped before
    // it reaches store or listeners. The reset below takes the same way out.
    item.setValue(7); // the default counts as the current value
    EXPECT_FALSE(store().hasObjectForKey(key));
    item.resetToDefault();
    EXPECT_FALSE(store().hasObjectForKey(key));
    EXPECT_TRUE(log.empty());
}

TEST_F(PreferenceItemTest, WritingANewValueStoresCachesAndTellsTheNewestListenerFirst)
{
    item.setValue(12);
    EXPECT_EQ(store().objectForKey(key), QVariant::fromValue<int64_t>(12));
    EXPECT_EQ(item.value(), 12);
    EXPECT_EQ(log, (std::vector<std::string> { "second changed 12", "first changed 12" }));

    // Cached: a change made behind the item's back is not seen.
    storeObject(key, qint64(99));
    EXPECT_EQ(item.value(), 12);

    // The reset compares 7 with the cached 12, not with the 99 in the store, so it counts as a
    // change: 7 is written over 99 and both listeners are told again, giving 2 + 2 = 4 entries.
    item.resetToDefault();
    EXPECT_EQ(store().objectForKey(key), QVariant::fromValue<int64_t>(7));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PreferenceItemTest, AReleasedListenerIsNotTold)
{
    second.reset();
    item.setValue(1);
    EXPECT_EQ(log, (std::vector<std::string> { "first changed 1" }));
}

TEST_F(PreferenceItemTest, ARefusingDelegateKeepsStoreAndCache)
{
    auto gatekeeper = std::make_shared<Gatekeeper>();
    item.setDelegate(gatekeeper);
    item.setValue(3);
    ASSERT_EQ(gatekeeper->askedWith, std::vector<int64_t> { 7 }) << "asked while still holding the old value";

    gatekeeper->allow = false;
    item.setValue(4);
    // A refused write leaves the old 3 in both places. The listeners are still told, through the
    // other callback and again newest first, so that whoever shows the value can go back to it.
    EXPECT_EQ(item.value(), 3);
    EXPECT_EQ(store().objectForKey(key), QVariant::fromValue<int64_t>(3));
    EXPECT_EQ(log,
        (std::vector<std::string> { "second changed 3", "first changed 3", "second refused 3", "first refused 3" }));

    // The delegate is held weakly.
    gatekeeper.reset();
    // The same 4 that was just refused now goes through, because an item whose delegate has gone
    // saves without asking.
    item.setValue(4);
    EXPECT_EQ(item.value(), 4);
}

TEST_F(PreferenceItemTest, RemoveDropsTheKeyAndTheNextReadGoesToTheStore)
{
    item.setValue(20);
    // The listeners run after the key and the cached value are dropped. Their reading of the item
    // finds no key, so they log the default 7; the entry of "first" is the last one because it was
    // added first.
    item.remove();
    EXPECT_FALSE(store().hasObjectForKey(key));
    EXPECT_EQ(log.back(), "first changed 7") << "listeners are told, and read the default";

    // Without a read in between, the cache stays empty until the next read.
    PreferenceItem<int64_t> quiet(QStringLiteral("Test:Quiet"), 7);
    quiet.setValue(20);
    quiet.remove();
    storeObject(QStringLiteral("Test:Quiet"), qint64(55));
    EXPECT_EQ(quiet.value(), 55);
}

TEST_F(PreferenceItemTest, AStoredValueOfTheWrongKindReadsTheDefault)
{
    // Stored before the item's first read, so the item has to judge this value itself. Text is not
    // parsed as a number: "12" gives the default 7 and not 12.
    storeObject(key, QStringLiteral("12"));
    EXPECT_EQ(item.value(), 7);
    PreferenceItem<bool> flag(QStringLiteral("Test:Flag"), true);
    storeObject(QStringLiteral("Test:Flag"), 2.5);
    EXPECT_TRUE(flag.value());
    PreferenceItem<double> ratio(QStringLiteral("Test:Ratio"), 0.5);
    storeObject(QStringLiteral("Test:Ratio"), qint64(2));
    EXPECT_EQ(ratio.value(), 2.0) << "an integer number is a double too";
}

// A bridge holds its item weakly. While the item lives, reads and writes pass through; afterwards
// a read gives false or zero and a write does nothing.
TEST(PreferenceItemBridgeTest, BridgesFollowTheirSourceAndGoQuietWhenItIsGone)
{
    auto flag = std::make_shared<PreferenceItem<bool>>(QStringLiteral("Bridge:Flag"), false);
    auto count = std::make_shared<PreferenceItem<int64_t>>(QStringLiteral("Bridge:Count"), 0);
    auto ratio = std::make_shared<PreferenceItem<double>>(QStringLiteral("Bridge:Ratio"), 0.0);
    BoolPreferenceItemBridge flagBridge(flag);
    IntPreferenceItemBridge countBridge(count);
    DoublePreferenceItemBridge ratioBridge(ratio);

    flagBridge.setValue(true);
    countBridge.setValue(-5);
    ratioBridge.setValue(1.25);
    EXPECT_TRUE(flag->value());
    EXPECT_EQ(count->value(), -5);
    EXPECT_EQ(ratio->value(), 1.25);
    EXPECT_EQ(store().objectForKey(QStringLiteral("Bridge:Count")), QVariant::fromValue<int64_t>(-5));

    // These were the last owners, so the items are destroyed here. The values written next differ
    // from the stored ones (false against true, 9 against -5), so a write that still got through
    // would show in the store.
    flag.reset();
    count.reset();
    ratio.reset();
    EXPECT_FALSE(flagBridge.value());
    EXPECT_EQ(countBridge.value(), 0);
    EXPECT_EQ(ratioBridge.value(), 0.0);
    flagBridge.setValue(false);
    countBridge.setValue(9);
    ratioBridge.setValue(9.0);
    EXPECT_EQ(store().objectForKey(QStringLiteral("Bridge:Count")), QVariant::fromValue<int64_t>(-5));
    EXPECT_EQ(store().objectForKey(QStringLiteral("Bridge:Flag")), QVariant(true));
}

TEST(UserDefaultsSettingsTest, BridgesAreProcessWideAndWriteThroughTheirItems)
{
    // Compares the pointers: two calls must hand out the same bridge, or callers would not share
    // one object.
    EXPECT_EQ(UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge(),
        UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge());
    EXPECT_FALSE(UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->value());
    EXPECT_FALSE(UserDefaultsSettings::browserExtensionSelectionConfirmIsSuppressed_bridge()->value());
    UserDefaultsSettings::browserExtensionSelectionConfirmIsSuppressed_bridge()->setValue(true);
    EXPECT_EQ(store().objectForKey(QStringLiteral("browserExtensionSelectionConfirmIsSuppressed")), QVariant(true));
    // The two keys differ by the prefix "browser" alone. Writing one must not create the other.
    EXPECT_FALSE(store().hasObjectForKey(QStringLiteral("extensionSelectionConfirmIsSuppressed")));

    const auto suggestion = UserDefaultsSettings::showSuggestionToAddRunningAppFolderPreference();
    EXPECT_EQ(suggestion->key(), QStringLiteral("showSuggestionToAddRunningAppFolderIntoLocations"));
    EXPECT_TRUE(suggestion->value());
    // The item has already cached true from the read above, so seeing false afterwards means the
    // bridge wrote through this very item and not just into the store.
    UserDefaultsSettings::showSuggestionToAddRunningAppFolderIntoLocations_bridge()->setValue(false);
    EXPECT_FALSE(suggestion->value()) << "the bridge and the item are one setting";
    EXPECT_EQ(
        store().objectForKey(QStringLiteral("showSuggestionToAddRunningAppFolderIntoLocations")), QVariant(false));
}

// The store keeps a bit mask of the arrows that have already bounced. Setting an arrow to false
// adds its bits, setting it to true clears them, and an empty mask lets each arrow bounce.
TEST(UserDefaultsSettingsTest, EachArrowBouncesOnce)
{
    for (const uint64_t arrow : { BouncingArrow::ScanResults, BouncingArrow::NoAppsForSearchQuery,
             BouncingArrow::NoRemainsFotSearchQuery, BouncingArrow::SelectApplication, BouncingArrow::SelectRemains })
        EXPECT_TRUE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(arrow)) << arrow;

    UserDefaultsSettings::setArrowType(BouncingArrow::SelectApplication, false);
    EXPECT_FALSE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(8));
    EXPECT_TRUE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(16));
    // A query for several arrows is true while at least one of them is still to bounce: 24 is 8 +
    // 16, the mask holds 8, so 16 is left.
    EXPECT_TRUE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(24)) << "16 has not bounced yet";
    EXPECT_EQ(store().objectForKey(QStringLiteral("View:BouncingArrowSettings")), QVariant::fromValue<quint64>(8));

    // Clearing 24 from a mask of 8 leaves 0. The bit 16 was not set, and clearing it changes
    // nothing.
    UserDefaultsSettings::setArrowType(24, true);
    EXPECT_EQ(store().objectForKey(QStringLiteral("View:BouncingArrowSettings")), QVariant::fromValue<quint64>(0));
    EXPECT_TRUE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(8));

    // Puts 5 into the mask first, so that the reset has something to clear.
    UserDefaultsSettings::setArrowType(1 | 4, false);
    UserDefaultsSettings::resetBouncingAnimationForTesting();
    EXPECT_TRUE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(1));
    EXPECT_EQ(store().objectForKey(QStringLiteral("View:BouncingArrowSettings")), QVariant::fromValue<quint64>(0));
}

TEST(UserDefaultsSettingsTest, StoredArrowsAreReadOnFirstUse)
{
    // Has to come before anything in this process asks about an arrow. Once the mask is cached,
    // this write would go unseen and arrow 8 would still be reported as due to bounce.
    storeObject(QStringLiteral("View:BouncingArrowSettings"), qint64(8));
    EXPECT_FALSE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(8));
    UserDefaultsSettings::setArrowType(24, true);
    EXPECT_EQ(store().objectForKey(QStringLiteral("View:BouncingArrowSettings")), QVariant::fromValue<quint64>(0));
}

// One process per case: the item reads the store once.
class RemoveModeTest : public testing::TestWithParam<std::pair<QVariant, RemoveMode>> { };

TEST_P(RemoveModeTest, OnlyAStoredZeroMeansFinder)
{
    const auto& [stored, mode] = GetParam();
    // The invalid variant stands for a key that was never written, so nothing is stored for it and
    // the item falls back to its default.
    if (stored.isValid())
        storeObject(QStringLiteral("Remove:RemoveMode"), stored);
    EXPECT_EQ(UserDefaultsSettings::fileRemoveMode(), mode);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, RemoveModeTest,
    testing::Values(std::pair { QVariant(), RemoveMode::shell }, std::pair { QVariant(qint64(0)), RemoveMode::finder },
        std::pair { QVariant(qint64(1)), RemoveMode::shell }, std::pair { QVariant(qint64(5)), RemoveMode::shell },
        std::pair { QVariant(QStringLiteral("0")), RemoveMode::shell }),
    [](const testing::TestParamInfo<std::pair<QVariant, RemoveMode>>& info) {
        return testing::PrintToString(info.param);
    });

TEST(RemoveModeTest, RawValuesNameTwoModes)
{
    // The result can be empty: 2 and -1 name no mode and give nothing, rather than falling back to
    // one of the two.
    EXPECT_EQ(removeModeFromRawValue(0), RemoveMode::finder);
    EXPECT_EQ(removeModeFromRawValue(1), RemoveMode::shell);
    EXPECT_FALSE(removeModeFromRawValue(2));
    EXPECT_FALSE(removeModeFromRawValue(-1));
}

} // namespace PreferenceItemTestFile
