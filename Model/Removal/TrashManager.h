#pragma once

#include <atomic>
#include <memory>

// The one shared summary of the current selection for removal. Changes of
// the selection only mark it changed; the summary is recomputed on the next
// updateInfo(), so that a burst of changes costs one recount.
class TrashManager {
public:
    static std::shared_ptr<TrashManager> sharedInstance();

    void markAsChanged();
    bool isChanged() const { return m_changed.load(); }
    // Recomputes the summary when it was marked changed; does nothing else.
    void updateInfo();

private:
    // Where the counts and the total size of the selection are collected
    // once the removal job can enumerate the selected items.
    void recomputeSelectionSummary();

    std::atomic<bool> m_changed { false };
};
