#pragma once

#include "Model/Extensions/ExtScanner.h"
#include "Platform/Foundation/FileManager.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class DepFileItem;
class GenericExtGroup;

// The classic Safari extensions: the ".safariextz" archives in the user's
// Safari extensions folder (at any depth) that Safari's "Extensions.plist"
// lists, each with its cache folder and icon. Without Full Disk Access the
// folder cannot be read and there are none.
class SafariPluginScanner : public ExtScanner, public std::enable_shared_from_this<SafariPluginScanner> {
public:
    // The archive with its kind as the walk met it.
    using FoundArchive = std::function<void(const QString& path, Platform::ListedEntry::Kind kind, const QImage& icon,
        const std::shared_ptr<DepFileItem>& cache, const QString& bundleId)>;

    static std::shared_ptr<SafariPluginScanner> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);
    SafariPluginScanner(const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);

    // Scans on the calling thread; the items and then the completion are
    // queued on the main queue.
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    void enumerateDirectory(const QString& folder, const FoundArchive& found);
    // From "Extensions.plist", read on the first need.
    QString getBundleIdForSafariExtensionWithName(const QString& archiveName);

    const QString& appsPath() const { return m_appsPath; }
    const QString& cachesPath() const { return m_cachesPath; }

private:
    void reportArchive(const QString& path, Platform::ListedEntry::Kind kind, const QImage& icon,
        const std::shared_ptr<DepFileItem>& cache, const QString& bundleId);

    std::weak_ptr<GenericExtGroup> m_group;
    std::weak_ptr<ExtScanner> m_parent;
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    const QString m_appsPath;
    const QString m_cachesPath;
    std::optional<QMap<QString, QVariantMap>> m_extensionForName;
};
