#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class AppsList;

// The user's selection for removal, kept across a rescan that makes every
// related file anew: the selected paths of each application, by the unique
// identifier of its domain. Main thread only.
class SelectionMemory {
public:
    static std::shared_ptr<SelectionMemory> init();

    // Adds the paths in the remove list of every item of the list (group
    // members included).
    void saveSelectionOfList(const std::shared_ptr<AppsList>& list);
    // Selects again, in each remembered application the list still holds,
    // every remembered path it still has a related file for.
    void applySelectionToList(const std::shared_ptr<AppsList>& list) const;

    const QHash<QString, QSet<QString>>& selectedPathsByDomain() const { return m_selectedPaths; }

private:
    QHash<QString, QSet<QString>> m_selectedPaths;
};
