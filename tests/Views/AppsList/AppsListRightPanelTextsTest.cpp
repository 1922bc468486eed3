/*
 * Checks which sentence the empty details pane shows, for applications and for leftovers, from a
 * table of list states and filters. Each row is passed to descriptionLabel() and its answer
 * compared with the expected text.
 */
#include "Views/Main/AppsListRightPanelTexts.h"

#include <gtest/gtest.h>

namespace AppsListRightPanelTextsTestFile {

TEST(AppsListRightPanelTexts, TheEmptyPaneSaysWhyTheListShowsNothing)
{
    const QString selectRemains = "Select remains on the left to preview and remove service files of applications "
                                  "that no longer presented on your Mac.";
    const QString selectApps
        = "Select an application on the left to complete uninstall it or preview and remove service files.";
    struct Case {
        bool leftovers, outlineEmpty, listEmpty;
        int filter;
        QString text;
    };
    // The rows show an order of precedence. An outline with rows always gives the prompt to select
    // something, even with listEmpty set. Otherwise an empty list beats the filter, and only then
    // do filters 1 and 2 choose their own sentence; filter 0 returns to the prompt.
    const Case cases[] = {
        { true, true, true, 2, "No remains found. Check the Skip List in the App Preferences to show skipped items." },
        { true, true, false, 2, "No selected remains. Choose All Remains filter on the top of Remains list." },
        { true, true, false, 1, "No Large & Old remains. Choose All Remains filter on the top of Remains list." },
        { true, true, false, 0, selectRemains },
        { true, false, false, 2, selectRemains },
        { false, true, true, 1,
            "No applications found. Check the Skip List in the App Preferences to show skipped items." },
        { false, true, false, 2, "No selected items. Choose All Applications filter on the top of Applications list." },
        { false, true, false, 1,
            "No Large & Old items. Choose All Applications filter on the top of Applications list." },
        { false, true, false, 0, selectApps },
        { false, false, true, 2, selectApps },
    };
    // A mismatch doesn't stop the loop; the printed digits identify the row, such as 0111 for
    // applications with everything empty under filter 1.
    for (const Case& c : cases)
        EXPECT_EQ(AppsListRightPanelTexts::descriptionLabel(c.leftovers, c.outlineEmpty, c.listEmpty, c.filter), c.text)
            << c.leftovers << c.outlineEmpty << c.listEmpty << c.filter;
}

} // namespace AppsListRightPanelTextsTestFile
