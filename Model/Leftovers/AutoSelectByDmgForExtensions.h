#pragma once

#include "Model/Leftovers/AutoSelectByDmgSelectionPerformer.h"

#include <memory>

class AutoSelectByDmgDataSource;
class AutoSelectByDmgInterfaceInteractor;
class GenericExtItem;

// The extensions stage: the first extension of the visible groups, in group
// then item order, whose name, else bundle identifier, is accepted. One
// without a group ends the stage with nothing found.
class AutoSelectByDmgForExtensions : public AutoSelectByDmgSelectionPerformer {
public:
    AutoSelectByDmgForExtensions(std::shared_ptr<AutoSelectByDmgDataSource> dataSource,
        std::shared_ptr<AutoSelectByDmgInterfaceInteractor> interactor);

    std::shared_ptr<GenericExtItem> findItem() const;
    void perform(std::function<void(bool found)> completion) override;

private:
    const std::shared_ptr<AutoSelectByDmgDataSource> m_dataSource;
    const std::shared_ptr<AutoSelectByDmgInterfaceInteractor> m_interactor;
};
