/*
 * Picks the text by a fixed order of tests, the same for leftovers and applications: rows in the
 * outline, then an empty list, then the filter.
 */
#include "Views/Main/AppsListRightPanelTexts.h"

#include "Views/Texts/AppDependenciesLocalizable.h"

QString AppsListRightPanelTexts::descriptionLabel(
    bool leftoversOnScreen, bool outlineIsEmpty, bool listIsEmpty, int filterState)
{
    if (leftoversOnScreen) {
        if (!outlineIsEmpty)
            return AppDependenciesLocalizable::selectRemainsFromList();
        // Tested before the filter, so an empty list reads as nothing found even when filterState
        // is 2.
        if (listIsEmpty)
            return AppDependenciesLocalizable::noRemainsFound();
        if (filterState == 2)
            return AppDependenciesLocalizable::noSelectedRemains();
        if (filterState == 1)
            return AppDependenciesLocalizable::noLargeAndOldRemains();
        // Reached when the list has items, the outline shows none and the filter is neither 1 nor
        // 2, for example 0.
        return AppDependenciesLocalizable::selectRemainsFromList();
    }
    if (!outlineIsEmpty)
        return AppDependenciesLocalizable::selectApplicationsFromList();
    if (listIsEmpty)
        return AppDependenciesLocalizable::noApplicationsFound();
    if (filterState == 2)
        return AppDependenciesLocalizable::noSelectedApplications();
    if (filterState == 1)
        return AppDependenciesLocalizable::noLargeAndOldApplications();
    return AppDependenciesLocalizable::selectApplicationsFromList();
}
