/*
 * Works the controls of the general tab as a user would and checks what is stored, both through
 * the settings' getters and under the raw keys. The sliders are driven from one table of
 * positions, and the notifications they cause are counted against the moves that really changed
 * something. The way back is checked too: updateData() or a change of tab reads the settings
 * again, and the controls must then show what was stored. Slider moves go through move(), which
 * lets the main queue run before the caller looks.
 */
#include "Views/Preferences/PreferencesFixture.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesGeneralView.h"
#include "Views/Dialogs/Preferences/PreferencesSliderView.h"

#include <QLabel>
#include <QSlider>

namespace PreferencesGeneralTestFile {

namespace {

class PreferencesGeneralTest : public PreferencesFixture::PreferencesTest {
protected:
    PreferencesGeneralView& general() const { return *mainView().generalView(); }
    static QString labelOf(const PreferencesSliderView& view, int position)
    {
        // "All" stands outside the tagged labels, so position 0 has its own getter; position 3 is
        // looked up as kFirstTag + 3. A label that isn't found gives an empty string, which
        // matches no row of the table, so the test fails with a message instead of crashing.
        const QWidget* label = position == 0
            ? view.allLabel()
            : PreferencesSliderView::viewWithTag(*view.labelsParentView(), PreferencesSliderView::kFirstTag + position);
        return label ? static_cast<const QLabel*>(label)->text() : QString();
    }
    // The slider moved by the user to the position; answers whether it
    // was elsewhere.
    static bool move(QSlider& slider, int position)
    {
        // Read before the move, because a QSlider given the value it already has signals nothing:
        // no store and no post would follow, and the caller must not count one.
        const bool moves = slider.value() != position;
        slider.setValue(position);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // answering bool can't do.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return moves;
    }
};

// The values each position stores and the labels under them.
struct Position {
    int position;
    // Decimal bytes: 5 MB is 5'000'000 and not 5 × 1'048'576. At position 0 the zero means no
    // lower limit, shown as "All".
    uint64_t size;
    const char* sizeLabel;
    // Seconds, with months of 31 days: "1mth" is 31 × 86'400 = 2'678'400, "3mths" is 93 days, and
    // "1yr" is twelve such months, 372 days or 32'140'800.
    uint64_t age;
    const char* ageLabel;
};
const Position kPositions[] = {
    { 0, 0, "All", 0, "All" },
    { 1, 1'000'000, "1 MB", 86'400, "1day" },
    { 2, 2'000'000, "2 MB", 604'800, "1wk" },
    { 3, 5'000'000, "5 MB", 1'209'600, "2wks" },
    { 4, 10'000'000, "10 MB", 2'678'400, "1mth" },
    { 5, 50'000'000, "50 MB", 8'035'200, "3mths" },
    { 6, 100'000'000, "100 MB", 16'070'400, "6mths" },
    { 7, 500'000'000, "500 MB", 32'140'800, "1yr" },
    { 8, 1'000'000'000, "1 GB", 64'281'600, "3yrs" },
};

} // namespace

TEST_F(PreferencesGeneralTest, TheSlidersStoreTheValuesOfTheirPositionsAndSayTheFilterChanged)
{
    // A first run: 5 MB and a month.
    EXPECT_EQ(general().sizeSlider()->value(), 3);
    EXPECT_EQ(general().dateIntervalSlider()->value(), 4);
    // Counting starts after the window is open, so posts made while it opened don't disturb the
    // sums.
    PreferencesFixture::Posts posts({ AppNotification::LargeAndOldFilterChangedNotificationName() });
    int expectedPosts = 0;
    for (const Position& p : kPositions) {
        SCOPED_TRACE(p.position);
        EXPECT_EQ(labelOf(*general().sizeSliderView(), p.position), p.sizeLabel);
        EXPECT_EQ(labelOf(*general().dateSliderView(), p.position), p.ageLabel);
        // Each slider comes from elsewhere, so that moving there is a change.
        const int away = p.position == 8 ? 7 : 8;
        // For position 0 the sliders go from 3 and 4 to 8, two posts, then to 0, two more. For
        // position 8 both already stand at 7 from the row before, so this line adds nothing. Over
        // the table that makes 8 × 4 + 2 = 34.
        expectedPosts += int(move(*general().sizeSlider(), away)) + int(move(*general().dateIntervalSlider(), away));
        ASSERT_TRUE(move(*general().sizeSlider(), p.position));
        ASSERT_TRUE(move(*general().dateIntervalSlider(), p.position));
        expectedPosts += 2;
        EXPECT_EQ(NSUserDefaultsSettings::largeAndOldMinSize(), p.size);
        EXPECT_EQ(NSUserDefaultsSettings::largeAndOldMinDateInterval(), p.age);
        // The raw key is checked beside the getter: a getter and setter that both moved to another
        // key would still agree with each other, but would lose what users have stored.
        EXPECT_EQ(defaults().objectForKey("KEY_largeOldMinSize").toULongLong(), p.size);
        EXPECT_EQ(defaults().objectForKey("KEY_largeOldMinDateInterval").toULongLong(), p.age);
        EXPECT_EQ(posts.of(AppNotification::LargeAndOldFilterChangedNotificationName()), expectedPosts);
        // And reads back at the same position.
        general().updateData();
        EXPECT_EQ(general().sizeSlider()->value(), p.position);
        EXPECT_EQ(general().dateIntervalSlider()->value(), p.position);
    }
    // Showing the stored values is no change.
    EXPECT_EQ(posts.of(AppNotification::LargeAndOldFilterChangedNotificationName()), expectedPosts);
    move(*general().sizeSlider(), 6);
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("preferences-general-sliders"));
}

TEST_F(PreferencesGeneralTest, AStoredValueOutsideTheTableShowsAllAndMovingStoresOnlyTableValues)
{
    // 4'000'000 lies between positions 2 and 3 and the age lies past the last row. Neither is
    // rounded to a neighbour; both sliders fall back to position 0.
    NSUserDefaultsSettings::setLargeAndOldMinSize(4'000'000);
    NSUserDefaultsSettings::setLargeAndOldMinDateInterval(96'422'400);
    general().updateData();
    EXPECT_EQ(general().sizeSlider()->value(), 0);
    EXPECT_EQ(general().dateIntervalSlider()->value(), 0);
    // The slider already stands at 0, so a move there would store nothing and leave 4'000'000 in
    // place. Going to 2 first makes the later move to 0 a real change.
    move(*general().sizeSlider(), 2);
    EXPECT_EQ(NSUserDefaultsSettings::largeAndOldMinSize(), 2'000'000u);
    move(*general().sizeSlider(), 0);
    EXPECT_EQ(NSUserDefaultsSettings::largeAndOldMinSize(), 0u);
}

TEST_F(PreferencesGeneralTest, DisplaySystemApplicationsStoresAndAsksForARescanEachTime)
{
    PreferencesFixture::Posts posts({ AppNotification::StartRescanNotificationName() });
    PreferencesCheckboxButton* box = general().unsafeUninstallModeButton();
    EXPECT_FALSE(box->isOn());
    EXPECT_EQ(box->image().name(), "checkbox0");
    box->click();
    EXPECT_TRUE(box->isOn());
    // What the box shows, pressed or not.
    EXPECT_EQ(box->image().name(), "checkbox1");
    EXPECT_EQ(box->alternateImage().name(), "checkbox1");
    EXPECT_TRUE(NSUserDefaultsSettings::unsafeUninstallMode());
    EXPECT_EQ(defaults().objectForKey("KEY_unsafeUninstallMode").toBool(), true);
    EXPECT_EQ(posts.of(AppNotification::StartRescanNotificationName()), 1);
    // Switching back changes which applications are listed just as much, so it must ask for a scan
    // as well: the count goes from 1 to 2.
    box->click();
    EXPECT_FALSE(NSUserDefaultsSettings::unsafeUninstallMode());
    EXPECT_EQ(posts.of(AppNotification::StartRescanNotificationName()), 2);
}

TEST_F(PreferencesGeneralTest, ABoxThatIsOnStillShowsTickedWhenTheTabIsShownAgain)
{
    // Showing the tab reads the settings again and sets the titles after
    // the states: the ticks must survive that.
    PreferencesCheckboxButton* consent = general().sendAnonymousDataButton();
    PreferencesCheckboxButton* systemApps = general().unsafeUninstallModeButton();
    consent->click();
    systemApps->click();
    // Leaving the tab and coming back is what makes it read its settings again; calling
    // updateData() alone would not cover the change of tab.
    pressTab(PreferencesMainView::kRemoveTab);
    pressTab(PreferencesMainView::kGeneralTab);
    for (PreferencesCheckboxButton* box : { consent, systemApps }) {
        EXPECT_TRUE(box->isOn());
        // The picture is checked apart from isOn(), since the state can be right while the image
        // drawn for it is out of date.
        EXPECT_EQ(box->image().name(), "checkbox1");
        EXPECT_EQ(box->alternateImage().name(), "checkbox1");
    }
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("preferences-general-ticked"));
    // The same round trip with both boxes off, so that a picture stuck on ticked fails too.
    consent->click();
    systemApps->click();
    pressTab(PreferencesMainView::kRemoveTab);
    pressTab(PreferencesMainView::kGeneralTab);
    for (PreferencesCheckboxButton* box : { consent, systemApps })
        EXPECT_EQ(box->image().name(), "checkbox0");
}

TEST_F(PreferencesGeneralTest, TheConsentBoxStoresTheChoiceAsTheUsersAndTheLinkIsSetOnce)
{
    PreferencesCheckboxButton* box = general().sendAnonymousDataButton();
    // The mark must be absent before the first click. It tells a user who chose "no" from one who
    // never chose, which the stored false alone can't do.
    EXPECT_FALSE(defaults().hasObjectForKey("KEY_sendAnonymousDataChangedByUser"));
    box->click();
    EXPECT_EQ(defaults().objectForKey("KEY_sendAnonymousData").toBool(), true);
    EXPECT_EQ(defaults().objectForKey("KEY_sendAnonymousDataChangedByUser").toBool(), true);
    box->click();
    EXPECT_EQ(defaults().objectForKey("KEY_sendAnonymousData").toBool(), false);
    // Taking consent back clears the value but keeps the mark: the refusal is the user's choice as
    // well.
    EXPECT_EQ(defaults().objectForKey("KEY_sendAnonymousDataChangedByUser").toBool(), true);

    const auto bridge = general().markupBridge();
    ASSERT_TRUE(bridge);
    general().updateData();
    // A second updateData() must keep the same bridge and not set up the link again on text that
    // already has it.
    EXPECT_EQ(general().markupBridge(), bridge);
    const QString text = general().sendAnonymousDataTextView()->text().string();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Learn More."))) << text.toStdString();
    // The tag has to be turned into a link by now; left in the text, it would be shown to the user
    // as it is written.
    EXPECT_FALSE(text.contains(QStringLiteral("<link>")));
}

TEST_F(PreferencesGeneralTest, SwitchingTrashWatchingOffAlsoEndsTheMainWindowsOffer)
{
    PreferencesCheckboxButton* box = general().monitorTrashFolderButton();
    // No helper runs here, so the box shows off whatever is stored.
    EXPECT_FALSE(box->isOn());
    // The first click already ends the offer, and the second must not bring it back: the alert key
    // reads false after both, while the watching key goes true, then false.
    box->click();
    EXPECT_EQ(defaults().objectForKey("KEY_monitorTrashFolder").toBool(), true);
    EXPECT_EQ(defaults().objectForKey("KEY_showMonitorTrashFolderAlertButton").toBool(), false);
    box->click();
    EXPECT_EQ(defaults().objectForKey("KEY_monitorTrashFolder").toBool(), false);
    EXPECT_EQ(defaults().objectForKey("KEY_showMonitorTrashFolderAlertButton").toBool(), false);
    // The hidden row never shows.
    EXPECT_FALSE(general().searchFilesInSystemFoldersButton()->isVisible());
    // A widget counts as visible only when its parents are shown. This neighbour proves the tab is
    // on screen, so the row above is hidden in its own right.
    EXPECT_TRUE(general().unsafeUninstallModeButton()->isVisible());
}

} // namespace PreferencesGeneralTestFile
