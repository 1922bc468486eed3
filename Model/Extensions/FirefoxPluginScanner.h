#pragma once

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/ExtScanner.h"

#include <QString>
#include <QImage>
#include <QUrl>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class DepFileItem;
class GenericExtGroup;

// The add-ons that the first profile of Firefox's "Profiles.ini" lists in
// its "addons.json", each with its package and its data folder.
class FirefoxPluginScanner : public ExtScanner, public std::enable_shared_from_this<FirefoxPluginScanner> {
public:
    struct Addon {
        QString packagePath;
        QString name;
        std::shared_ptr<DepFileItem> dataFolder;
        // Made with the add-on, off the main queue: none when it is missing.
        std::shared_ptr<DepFileItem> package;
        QUrl iconURL;
        // Read with the add-on, off the main queue; a local file only.
        QImage icon;
        QString identifier;
        QString version;
    };
    using FoundAddon = std::function<void(const Addon&)>;

    static std::shared_ptr<FirefoxPluginScanner> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);
    FirefoxPluginScanner(const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);

    // Scans on the calling thread (what prepareScan read is taken, once it
    // is read); items are made on the main queue.
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // Starts reading the profile now, on a queue of its own, for the next
    // scan, which tells what it read in its turn; returns at once.
    void prepareScan();
    static void parseExtensionsInFolder(const QString& firefoxFolder, const FoundAddon& found);
    // The add-ons of a parsed "addons.json" of the profile folder.
    static void parseAddons(const BrowserFiles::Json& addons, const QString& profileFolder, const FoundAddon& found);
    const QString& appsPath() const { return m_appsPath; }

private:
    std::vector<Addon> readAddons() const;
    void reportAddon(const Addon& addon);

    std::weak_ptr<GenericExtGroup> m_group;
    std::weak_ptr<ExtScanner> m_parent;
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    const QString m_appsPath;
    // Read ahead by prepareScan, taken by the next scan.
    std::optional<std::shared_future<std::vector<Addon>>> m_prepared;
};
