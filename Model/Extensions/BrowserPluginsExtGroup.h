#pragma once

#include "Model/Extensions/GenericExtGroup.h"

namespace Platform {
class DispatchGroup;
}

// The extensions of the supported web browsers, all four scanned together
// into this one group. Its items have no path of their own and bring their
// related files with them.
class BrowserPluginsExtGroup : public GenericExtGroup {
public:
    std::shared_ptr<ExtScanner> buildScanner() override;
    // The items come with their related files.
    void updateDependenciesOfAllItems() override { }
    uint64_t totalSize() const override;
    bool totalSizeCalculated() const override;
    // Safari keeps its list of extensions in a protected folder.
    bool needsFullDiskAccess() const override { return true; }
    // The browsers name their extensions in identifiers of their own.
    bool itemsMayCarryBundleIDs() const override { return false; }

    // Set by the views while they show the items of several browsers in
    // one list: the items then name their browser too.
    bool sortMixesKinds() const { return m_sortMixesKinds; }
    void setSortMixesKinds(bool mixes) { m_sortMixesKinds = mixes; }

    // An app extension of Safari inside an application: listed, never
    // selectable. Main thread.
    void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath) override;

    // A refresh of every group asks which browsers are installed at its
    // start, off the main queue, where the browsers' scan waits for its
    // turn; that scan takes the question then instead of asking again.
    // Main thread.
    void startWorkAheadOfItsTurn() override;
    std::shared_ptr<Platform::DispatchGroup> takeBrowsersCheckStartedAhead();

private:
    bool m_sortMixesKinds = false;
    std::shared_ptr<Platform::DispatchGroup> m_browsersCheckAhead;
};
