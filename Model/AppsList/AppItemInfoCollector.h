#pragma once

#include "Model/AppsList/AppItemSupportedFileType.h"

#include <QDateTime>
#include <QString>

#include <memory>

class AppDependencyItem;

// Gathers an application's display data from the bundles among its related
// files (its Executables, or else its Preference Panes and Kernel
// Extensions). Lives for one update of an application item: feed every
// item, then copy the results into the item's BaseAppDisplayInfo.
class AppItemInfoCollector {
public:
    AppItemInfoCollector() = default;

    // Nothing for no item. A value once found is never replaced; the
    // creation date is the earliest, the last-use date the latest seen.
    void updateUsingAppDepItem(const std::shared_ptr<AppDependencyItem>& item);

    // The first item fed that lies in "/Applications/", else the first item
    // fed; none before any.
    std::shared_ptr<AppDependencyItem> mainBundleDepItem() const;

    bool bHasPath() const { return m_bHasPath; }
    void setBHasPath(bool value) { m_bHasPath = value; }
    const QString& sPathToIcon() const { return m_sPathToIcon; }
    void setSPathToIcon(const QString& value) { m_sPathToIcon = value; }
    const QString& sDisplayName() const { return m_sDisplayName; }
    void setSDisplayName(const QString& value) { m_sDisplayName = value; }
    const QString& sBundleName() const { return m_sBundleName; }
    void setSBundleName(const QString& value) { m_sBundleName = value; }
    const QString& sBinaryName() const { return m_sBinaryName; }
    void setSBinaryName(const QString& value) { m_sBinaryName = value; }
    // The first item's file name as the file manager shows it, without its
    // extension ("app" when there is none to take).
    const QString& sRealBinaryName() const { return m_sRealBinaryName; }
    void setSRealBinaryName(const QString& value) { m_sRealBinaryName = value; }
    const QDateTime& pCreationDate() const { return m_pCreationDate; }
    void setPCreationDate(const QDateTime& value) { m_pCreationDate = value; }
    const QDateTime& pLastAcessDate() const { return m_pLastAcessDate; }
    void setPLastAcessDate(const QDateTime& value) { m_pLastAcessDate = value; }
    // The document types of the first bundle that declares any; empty
    // until then.
    const AppItemSupportedFileType::List& arrSupportedFileTypes() const { return m_arrSupportedFileTypes; }
    void setArrSupportedFileTypes(const AppItemSupportedFileType::List& value) { m_arrSupportedFileTypes = value; }

private:
    void fillFromBundleOfItem(const AppDependencyItem& item);
    static QString realBinaryNameForPath(const QString& path);

    std::shared_ptr<AppDependencyItem> m_bundleItemInApplicationsFolder;
    std::shared_ptr<AppDependencyItem> m_anyBundleItem;
    bool m_bHasPath = false;
    QString m_sPathToIcon;
    QString m_sDisplayName;
    QString m_sBundleName;
    QString m_sBinaryName;
    QString m_sRealBinaryName;
    QDateTime m_pCreationDate;
    QDateTime m_pLastAcessDate;
    AppItemSupportedFileType::List m_arrSupportedFileTypes;
};
