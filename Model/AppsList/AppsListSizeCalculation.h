#pragma once

#include "Core/SizeCalculationAppsList.h"

#include <QHash>

#include <memory>

class AppDependencyItem;
class AppsList;
class AppsListEntry;
class DepFileItem;
class SizeCalculationAppItem;
class SizeCalculationDependencyItem;
class SizeCalculationFile;

// An applications list as the background size calculation reads it: every
// item with its related files group by group. The calculation keeps files
// by identity, so each found file is handed out as one and the same object
// for as long as this reader lives. Main thread only.
class AppsListSizeCalculation : public SizeCalculationAppsList,
                                public std::enable_shared_from_this<AppsListSizeCalculation> {
    struct PassKey { };

public:
    static std::shared_ptr<AppsListSizeCalculation> initWithList(const std::shared_ptr<AppsList>& list);
    AppsListSizeCalculation(PassKey, std::shared_ptr<AppsList> list);

    void iterateAllItemsForSizeCalculation(const Action& action) override;

    // What the calculation reads of one item of the list, or of one of its
    // related files, to size it before the others; none for none.
    std::shared_ptr<SizeCalculationAppItem> appItemFor(const std::shared_ptr<AppsListEntry>& item);
    std::shared_ptr<SizeCalculationDependencyItem> dependencyItemFor(const std::shared_ptr<AppDependencyItem>& item);

    // The one reader object of the found file; none for none.
    std::shared_ptr<SizeCalculationFile> fileFor(const std::shared_ptr<DepFileItem>& depFileItem);
    // A new scan makes new found files: the old ones are let go.
    void forgetFiles() { m_files.clear(); }

private:
    const std::shared_ptr<AppsList> m_list;
    QHash<const DepFileItem*, std::shared_ptr<SizeCalculationFile>> m_files;
};
