#pragma once

#include "Model/Leftovers/AutoSelectByDmgSelectionPerformer.h"

#include <memory>

class AppsListEntry;
class AutoSelectByDmgDataSource;
class AutoSelectByDmgInterfaceInteractor;

// The applications stage (by display name or domain) or the leftovers stage
// (by domain only): the list's items, unsorted, walked depth first from the
// end, a matching group found itself before its members.
class AutoSelectByDmgForApps : public AutoSelectByDmgSelectionPerformer {
public:
    AutoSelectByDmgForApps(unsigned screenState, std::shared_ptr<AutoSelectByDmgDataSource> dataSource,
        std::shared_ptr<AutoSelectByDmgInterfaceInteractor> interactor);

    std::shared_ptr<AppsListEntry> findItem() const;
    void perform(std::function<void(bool found)> completion) override;

private:
    const unsigned m_screenState;
    const std::shared_ptr<AutoSelectByDmgDataSource> m_dataSource;
    const std::shared_ptr<AutoSelectByDmgInterfaceInteractor> m_interactor;
};
