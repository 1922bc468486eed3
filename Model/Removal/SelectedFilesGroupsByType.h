#pragma once

#include "Model/Removal/PurposeViewDataBuilder.h"
#include "Model/Removal/SelectedFilesGroups.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class RemoveDisplayItem;

// The grouping before a removal starts: applications to uninstall,
// applications to clean up, extensions, leftovers, and the rows that are
// none of these (related files on their own), so that every row the job
// removes is shown. A single group is shown without a header. Also builds
// the title of the review screen. Main thread only.
class SelectedFilesGroupsByType : public SelectedFilesGroups, public PurposeViewDataBuilder {
public:
    using Items = std::vector<std::shared_ptr<RemoveDisplayItem>>;

    void addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info) override;
    void addTo(RemoveDisplayItemsContainer& container) const override;
    std::shared_ptr<PurposeViewData> buildPurposeViewData() const override;

    const Items& applicationsForUninstall() const { return m_applicationsForUninstall; }
    const Items& applicationsForCleanUp() const { return m_applicationsForCleanUp; }
    const Items& remains() const { return m_remains; }
    const Items& extensions() const { return m_extensions; }
    const Items& files() const { return m_files; }
    bool hasRemains() const { return !m_remains.empty(); }
    bool onlyOneGroup() const { return m_onlyOneGroup; }
    const Items& oneGroupItems() const { return m_oneGroupItems; }
    // The job's total size; none when it is 0.
    std::optional<uint64_t> selectedSize() const { return m_selectedSize; }
    bool isSizeCalculated() const { return m_isSizeCalculated; }

private:
    Items m_applicationsForUninstall;
    Items m_applicationsForCleanUp;
    Items m_remains;
    Items m_extensions;
    Items m_files;
    bool m_onlyOneGroup = false;
    Items m_oneGroupItems;
    std::optional<uint64_t> m_selectedSize;
    bool m_isSizeCalculated = false;
};
