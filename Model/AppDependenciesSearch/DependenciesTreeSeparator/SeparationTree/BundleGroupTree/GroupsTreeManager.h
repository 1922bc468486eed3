#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class AppsGroupInfo;

// The groups of one scan by identifier, and the folder each folder-bound
// group stands for. No lock: filled on the separation's queue, handed out
// on the main queue once the separation is done.
class GroupsTreeManager {
public:
    using GroupBlock = std::function<void(const std::shared_ptr<AppsGroupInfo>&)>;

    // None for an unknown identifier.
    std::shared_ptr<AppsGroupInfo> groupInfoForGroupId(const QString& groupId) const;
    // Null for a folder no group stands for.
    QString groupIdForCommonPath(const QString& path) const;
    // Replaces a group of the same identifier; a group with a folder maps
    // that folder to itself, replacing an earlier mapping of the folder.
    void addGroup(const std::shared_ptr<AppsGroupInfo>& group);
    // The applications of "/Applications/Utilities" are never shown as a group.
    void removeUtilitiesGroup();
    // Once for every group, in no defined order.
    void iterateOverGroups(const GroupBlock& block) const;

private:
    QHash<QString, QString> m_groupIdForCommonPath;
    QHash<QString, std::shared_ptr<AppsGroupInfo>> m_groupInfoForGroupId;
};
