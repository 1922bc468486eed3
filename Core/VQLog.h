#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class UnifiedRemoveItem;
class VQLogFactory;
class VQLogGroup;

// The removal log. The removal engine opens it with the items it is about
// to remove, before removing anything, and closes it when every item is
// done; closing writes one file (through the shared LogManager) when
// logging was on at opening and at least one file is gone or moved.
class VQLog {
public:
    // On creation the factory becomes the shared LogManager's factory.
    static VQLog& shared();

    // Groups the related files and the review screen's file rows by the
    // unique identifier of their application and opens a log of them;
    // other items, and items without application or path, are left out.
    void beginLogForRemoveItems(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items);
    // Closes (and writes) an open log first; keeps the groups only when
    // "KEY_logRemovedFiles" is on.
    void beginLogOfGroups(const std::vector<std::shared_ptr<VQLogGroup>>& groups);
    void endLog();

    // A group without identifier is ignored.
    void addGroup(const std::shared_ptr<VQLogGroup>& group);
    std::shared_ptr<VQLogGroup> groupWithIdentifier(const QString& identifier) const;
    std::shared_ptr<VQLogGroup> groupById(const QString& identifier) const;

    bool hasRemovedItems() const;
    void clearCache() const;
    bool isLoggingTurnOn() const;

    QString logFolderPath() const;
    const std::shared_ptr<VQLogFactory>& getFactory() const { return m_factory; }

private:
    VQLog();

    const std::shared_ptr<VQLogFactory> m_factory;
    // One step at a time: opening and closing may come from different
    // threads of the removal engine.
    mutable std::recursive_mutex m_mutex;
    bool m_isLoggingTurnOn = false;
    std::map<QString, std::shared_ptr<VQLogGroup>> m_groups;
};
