#pragma once

#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Model/Removal/UnifiedRemoveItemInfoGenerator.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class RemovedItemDataCollected;

namespace Platform {
class Bundle;
} // namespace Platform

// A found file that is a bundle: an application, a preference pane, a kernel
// extension or another bundle. It also reads the bundle's
// "Contents/Info.plist" and decides where the bundle lies (in a framework,
// on a mounted volume, in an additional scan location, in the system). Its
// removal counts in the removed-items statistics.
class BundleDepFileItem : public DepFileItem, public UnifiedRemoveItemInfoGenerator {
public:
    // What the item reads of its bundle on the disk: the dictionary of
    // "Contents/Info.plist" and, when there is one, the name the bundle's
    // path shows.
    struct DiskFacts {
        std::optional<QVariantMap> info;
        QString shownName;
    };
    static DiskFacts readDiskFacts(const QString& path);

    // Reads the bundle's data from the file item's path; the bundle object
    // may be none, it is then opened on first request.
    BundleDepFileItem(std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType);
    // The same with what the disk holds of it already read.
    BundleDepFileItem(std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType,
        DiskFacts facts);

    static std::shared_ptr<BundleDepFileItem> initWithFileItem(
        std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType);
    static std::shared_ptr<BundleDepFileItem> initWithDiskFacts(std::shared_ptr<FileItem> fileItem,
        std::shared_ptr<Platform::Bundle> bundle, int32_t groupType, DiskFacts facts);

    // 0 for an application, else 1 for a name ending in ".prefPane", else 2
    // for one ending in "kext" (both ignoring case), else -1.
    static int32_t GroupTypeByFileName(const QString& path);
    // The kinds that make an application entry: 0, 1 and 2.
    static bool IsAppInfoDepGroup(int32_t groupType);
    // The path lies in a ".framework" or ".plugin" folder, ignoring case.
    static bool isPathInFramework(const QString& path);
    // Whether the second occurs in the first, ignoring case; false for a null
    // string.
    static bool str(const QString& string, const QString& contains);
    // A bundle item of the path's own kind, or of the given group when the
    // name tells none; none without a file item, without a group or when no
    // bundle with an Info dictionary is at the path.
    static std::shared_ptr<BundleDepFileItem> CreateFromFileItem(
        const std::shared_ptr<FileItem>& fileItem, int32_t withGroup);
    // The same for a path whose GroupTypeByFileName the caller just took
    // (a known kind): the name and the entry are not examined again.
    static std::shared_ptr<BundleDepFileItem> CreateFromFileItemOfKind(
        const std::shared_ptr<FileItem>& fileItem, int32_t kind);
    // The item itself when it is a bundle item, else CreateFromFileItem.
    static std::shared_ptr<BundleDepFileItem> ConvertFromDepFileItem(const std::shared_ptr<DepFileItem>& item);

    bool isBundleDepItem() const override { return true; }

    // Null until the data was read from a path.
    const QString& getBundlePath() const { return m_sPath; }
    // Each null without a readable Info.plist (or without the value).
    const QString& getBundleID() const { return m_sBundleID; }
    const QString& getDisplayName() const { return m_sDisplayName; }
    const QString& getBinaryName() const { return m_sBinaryName; }
    const QString& getVersion() const { return m_sVersion; }
    bool isSystem() const { return m_bIsSystem; }
    bool isInFramework() const { return m_bIsInFramework; }
    bool isInVolumes() const { return m_bIsInVolumes; }
    bool isAtAdditionalPath() const { return m_bIsAtAdditionalPath; }
    // The enclosing application, ".prefpane" or ".kext" bundle; null when
    // there is none.
    const QString& parentBundlePath() const { return m_parentBundlePath; }
    bool isInOtherApp() const { return !m_parentBundlePath.isNull(); }
    const QString& parentAppPath() const { return m_parentBundlePath; }

    // The dictionary of "Contents/Info.plist"; none when it was not read.
    const std::optional<QVariantMap>& getBundleInfo() const { return m_pBundleInfo; }
    std::shared_ptr<Platform::Bundle> getBundle() const;
    // The Info.plist value when it is a non-empty string, else null.
    QString getBundleObjectForKey(const QString& key) const;
    // "CFBundleDisplayName" for an application, "CFBundleName" otherwise.
    QString getDisplayNameFromBundle() const;
    QString getBundleNameFromBundle() const;
    QString getBundleExecutableNameFromBundle() const;

    // A bundle on a mounted volume is shown only from an additional scan
    // location.
    bool isInAppropriateForDisplayPath() const;
    bool isVisibleByUser() const { return m_bIsVisibleByUser.load(); }
    // Visible also means not skipped.
    void setIsVisibleByUser(bool isVisible);

    // A preference pane's icon file when it names one, else the bundle.
    QString getIconPath() const;
    AppItemSupportedFileType::List createListOfAllSupportedFileTypesFromBunle() const;
    // Opens a preference pane in the system's preferences, launches anything
    // else.
    void performLaunchAction() const;
    // The record of this bundle for the removed-items statistics.
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

    // The bundle read with its Info dictionary when the item was made, if
    // any: what a fresh look at the path would find, without the look.
    std::shared_ptr<Platform::Bundle> bundleReadWithInfo() const;
    // What the item read of the disk when it was made.
    DiskFacts diskFacts() const { return { m_pBundleInfo, m_shownName }; }

private:
    static std::shared_ptr<BundleDepFileItem> createOfGroup(
        const std::shared_ptr<FileItem>& fileItem, const QString& path, int32_t group);
    void setUp(const QString& path, DiskFacts facts, std::shared_ptr<Platform::Bundle> bundle);
    void initDataUsingPath(const QString& path, std::optional<QVariantMap> info);
    void calculateDisplayAndBinaryName();

    QString m_sPath;
    mutable std::mutex m_bundleLock;
    mutable std::shared_ptr<Platform::Bundle> m_pBundle;
    std::optional<QVariantMap> m_pBundleInfo;
    QString m_sBundleID;
    QString m_sDisplayName;
    QString m_sBinaryName;
    QString m_sVersion;
    QString m_shownName;
    std::atomic<bool> m_bIsVisibleByUser = true;
    bool m_bIsInFramework = false;
    bool m_bIsInVolumes = false;
    bool m_bIsAtAdditionalPath = false;
    bool m_bIsSystem = false;
    QString m_parentBundlePath;
};
