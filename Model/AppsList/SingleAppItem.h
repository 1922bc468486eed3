#pragma once

#include "Model/AppsList/BaseAppItem.h"

#include <QDateTime>

#include <cstdint>
#include <memory>

class AppDependenciesList;
class AppDependencyItem;
class AppItemInfoCollector;

// One installed application or one leftover. Which of the two it is
// follows from its bundle groups alone: files in Executables (or, when that
// is empty, in Preference Panes or Kernel Extensions) make it an
// application. Whenever those files change it rebuilds its display data
// and moves itself between the applications and leftovers lists.
class SingleAppItem : public BaseAppItem {
public:
    // None without an identifier.
    static std::shared_ptr<SingleAppItem> initWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier);
    SingleAppItem(PassKey, std::shared_ptr<DomainIdentifier> identifier);

    // For a group member: the stand-alone entry of the same application in
    // the applications list, if it is listed there.
    std::shared_ptr<BaseAppItem> higherLevelRepresentation() const override;
    std::shared_ptr<SupportedFileTypesGroup> getSupportedFileTypesGroup() const override
    {
        return m_supportedFileTypesGroup;
    }
    const std::shared_ptr<SupportedFileTypesGroup>& supportedFileTypesGroup() const
    {
        return m_supportedFileTypesGroup;
    }
    void setSupportedFileTypesGroup(const std::shared_ptr<SupportedFileTypesGroup>& group)
    {
        m_supportedFileTypesGroup = group;
    }

    void updateInfoBecausePathsChanged() override;
    // A leftover's dates are worked out again when next read: a removal of
    // many files changes the items once per file.
    void updateLeftoverInfoBecauseItemsChanged() override;
    void updateLeftoverInfoBecauseItemAdded(const std::shared_ptr<AppDependencyItem>& item) override;
    void updateLeftoverInfoBecauseItemsAdded(const std::vector<std::shared_ptr<AppDependencyItem>>& items) override;

    // The binary name a nameless item takes from a bundle identifier made
    // of exactly two words ("vendor.tool" gives "tool"); none otherwise.
    static QString binaryNameFromBundleId(const QString& bundleId);

    QDateTime getCreationDate() const override;
    QDateTime getLastAccessDate() const override;

private:
    void feedCollectorWithItemsOfGroupType(AppItemInfoCollector& collector, int32_t groupType) const;
    void moveBetweenListsAfterUpdate(bool wasLeftover);
    struct LeftoverDates;
    static void foldLeftoverDates(LeftoverDates& dates, const std::shared_ptr<AppDependencyItem>& item);
    void setLeftoverDates(const LeftoverDates& dates) const;
    void workOutLeftoverDates() const;
    static int64_t countOfItems(const AppDependenciesList& list);

    std::shared_ptr<SupportedFileTypesGroup> m_supportedFileTypesGroup;
    // A leftover's dates as last worked out, and over how many related
    // files; a count of -1 means not worked out.
    struct LeftoverDates {
        QDateTime earliestCreation;
        QDateTime latestAccess;
        int64_t itemCount = -1;
    };
    mutable LeftoverDates m_leftoverDates;
    // The related files changed since the leftover's dates were worked out.
    mutable bool m_leftoverDatesStale = false;
};
