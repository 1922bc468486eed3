#pragma once

#include "Model/AppsList/BaseAppItem.h"

#include <QString>

#include <memory>
#include <vector>

class AppsGroupInfo;

// Several applications shown under one entry, with an optional common
// folder. The group's own related files are those of its members (the very
// same file items, so a file is selected alike through the group and
// through a member) plus the files its folder holds besides the members.
// Members are application items of their own, with child identifiers.
class AppsGroupItem : public BaseAppItem {
public:
    using Member = std::shared_ptr<BaseAppItem>;
    using Members = std::vector<Member>;

    // Builds the members from the applications the lists hold for the
    // description's bundles. None without a description.
    static std::shared_ptr<AppsGroupItem> initWithInfo(const std::shared_ptr<AppsGroupInfo>& info);
    static std::shared_ptr<AppsGroupItem> initWithIdentifier(const std::shared_ptr<DomainGroupIdentifier>& identifier,
        const Members& members, const std::shared_ptr<AppsGroupInfo>& info);
    AppsGroupItem(PassKey, std::shared_ptr<DomainGroupIdentifier> identifier, std::shared_ptr<AppsGroupInfo> info);

    const QString& commonPath() const { return m_commonPath; }
    void setCommonPath(const QString& path) { m_commonPath = path; }
    const std::shared_ptr<AppsGroupInfo>& creationInfo() const { return m_creationInfo; }

    // Shows the members whose name contains the text (case ignored), or all
    // of them when the text is empty or the group's own name contains it.
    void applyFilter(const QString& text);
    // Ignored for an item that is not an application item or whose
    // identifier is already a member's.
    void add(const std::shared_ptr<AppsListEntry>& item) override;
    // Ignored unless this group is the item's parent.
    void remove(const std::shared_ptr<AppsListEntry>& item) override;
    // Follows the saved members to the list they now belong to.
    void moveToPreferedList();
    void readoptSavedChildren();
    Members childrenCopy() const { return m_children; }
    const Members& filteredChildren() const { return m_filteredChildren; }
    const Members& savedChildren() const { return m_savedChildren; }
    void addSkipPath(const QString& path);
    // The common folder may be removed whole only when no bundle of it was
    // turned away, neither for the user's skip list nor as a system one.
    bool canRemoveCombinedPath() const;

    // The applications list before the leftovers list: the first that holds
    // one of the members; none when neither does.
    static List preferedListOfMembers(const Members& members);

    void prepareForSortWithSorter(const AppsListSorter& sorter, int32_t sortType) override;
    QUrl getInteractiveURL() const override;
    // None as soon as one member has none; else the earliest.
    QDateTime getCreationDate() const override;
    // The latest; members without one are ignored.
    QDateTime getLastAccessDate() const override;
    std::function<QImage()> iconReader() const override;
    QImage iconWhileReading(int side) const override;
    QString iconKey() const override { return QStringLiteral("group:") + m_commonPath; }
    void updateInfoBecausePathsChanged() override;
    bool isGroupContainer() const override { return true; }
    int64_t displayCountOfChildren() const override { return static_cast<int64_t>(m_filteredChildren.size()); }
    std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const override;

private:
    static Members buildMembers(
        const std::shared_ptr<DomainGroupIdentifier>& groupIdentifier, const std::shared_ptr<AppsGroupInfo>& info);
    void setUpWithMembers(const Members& members);
    void notifyParentChange(const Member& item, bool did);
    bool hasMemberWithUniqueIdentifier(const QString& uniqueIdentifier) const;

    QString m_commonPath;
    const std::shared_ptr<AppsGroupInfo> m_creationInfo;
    Members m_filteredChildren;
    Members m_savedChildren;
    Members m_children;
};
