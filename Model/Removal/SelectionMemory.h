#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

class AppsList;
class AppsListEntry;
class DomainIdentifier;

// The user's selection for removal, kept across a rescan that makes every
// related file anew: the selected paths of each application, by the unique
// identifier of its domain (paths, since the items do not survive the
// rescan). Applying it selects again what the same application still has
// and deselects nothing. Main thread only.
class SelectionMemory {
public:
    using Selection = QHash<QString, QSet<QString>>;

    static std::shared_ptr<SelectionMemory> init();

    // Every item of the list, group members included; none does nothing.
    void saveSelectionOfList(const std::shared_ptr<AppsList>& list);
    void saveSelectionOfAppItem(const std::shared_ptr<AppsListEntry>& item);
    // Nothing for a missing identifier or path.
    void saveSelectionInDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier, const QString& path);
    // Selects the remembered paths of every remembered application the list
    // holds, where its list still has the path's related file.
    void applySelectionToList(const std::shared_ptr<AppsList>& list) const;

    Selection selection() const;
    void setSelection(Selection selection);

private:
    mutable std::mutex m_lock;
    Selection m_selection;
};
