#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class RemoverDisplayInfo;
class SpecificRemoveInfo;

// The one shared summary of what the user has selected for removal across
// the main window: applications selected whole, applications only partly
// selected, the selected items (related files and extensions) and their
// total size. Changes of the selection only mark it changed; the next query
// recomputes everything at once, so a burst of changes costs one recount.
// Main thread only (the changed mark may be set from anywhere).
class TrashManager {
public:
    static std::shared_ptr<TrashManager> sharedInstance();

    void markAsChanged();
    bool isChanged() const { return m_changed.load(); }
    // Every value back to nothing selected; not marked changed.
    void clearInfo();
    // Recomputes the summary when it was marked changed; does nothing else.
    void updateInfo();

    // Each first brings the summary up to date.
    int64_t totalSize();
    // False while a selected item is still being sized (its size is then
    // missing from the total).
    bool isAllSizeKnown();
    // Top-level applications selected whole.
    int64_t countOfSelectedApps();
    // Top-level applications selected in part, every selected leftover, and
    // at least 1 when extensions are selected.
    int64_t countOfPartlySelectedApps();
    // Distinct selected related files plus selected extensions.
    int64_t countOfSelectedItems();

    // The request of the Remove button: the current selection, with the
    // folder of every fully selected application group to remove when it is
    // left empty.
    std::shared_ptr<SpecificRemoveInfo> buildCurrentSelectionSpecificRemoveInfo() const;
    // Fills the job from the request (none: the current selection) and has
    // what it shows sized first.
    void fillRemoverDisplayInfo(
        const std::shared_ptr<RemoverDisplayInfo>& info, const std::shared_ptr<SpecificRemoveInfo>& request) const;

private:
    void recomputeSelectionSummary();

    std::atomic<bool> m_changed { false };
    int64_t m_totalSize = 0;
    bool m_isAllSizeKnown = true;
    int64_t m_countOfSelectedApps = 0;
    int64_t m_countOfPartlySelectedApps = 0;
    int64_t m_countOfSelectedItems = 0;
};
