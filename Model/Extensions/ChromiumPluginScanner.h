#pragma once

#include "Model/Extensions/ExtScanner.h"
#include "Model/Extensions/V8Scanner.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class BrowserPluginExtItem;
class GenericExtGroup;

// What Chrome's and Opera's scanners share: the steps of their profiles'
// V8Scanners run from a serial queue of the scan's own on several threads,
// told in the order of a scan one step after another; each found extension
// is made into an item on the main queue and reported naming the parent
// scanner. The reading may start before the scan (prepareScan), while the
// browsers before this one are scanned; what it finds is told only once
// the scan starts.
class ChromiumPluginScanner : public ExtScanner, public std::enable_shared_from_this<ChromiumPluginScanner> {
public:
    // Returns at once; the completion runs off the main queue after every
    // item was queued on the main queue.
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // Starts reading the profiles now, for the next scan; returns at once.
    void prepareScan();
    const std::vector<std::shared_ptr<V8Scanner>>& v8Scanners() const { return m_v8Scanners; }
    // Every profile's steps with the lines around each profile; the folders
    // are listed now.
    std::vector<V8Scanner::Step> steps() const;
    // How many threads read a browser's extensions.
    static constexpr std::size_t kScanThreads = 4;

protected:
    ChromiumPluginScanner(
        const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent, QString queueLabel);
    void addV8Scanner(std::shared_ptr<V8Scanner> scanner) { m_v8Scanners.push_back(std::move(scanner)); }
    // A record the kind keeps; main thread for makeItem.
    virtual bool acceptsRecord(const V8ScanResultExtras& record) const = 0;
    virtual QString statusLineForRecord(const V8ScanResultExtras& record) const = 0;
    virtual std::shared_ptr<BrowserPluginExtItem> makeItem(
        const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& record) const = 0;
    // Lines around the scan of one profile; none (null) by default.
    virtual QString willScanProfileLine(const V8Scanner& scanner) const
    {
        (void)scanner;
        return {};
    }
    virtual QString didScanProfileLine(const V8Scanner& scanner) const
    {
        (void)scanner;
        return {};
    }

private:
    std::shared_ptr<V8ScanSteps> startReading();
    void reportRecord(V8ScanResultExtras record);

    std::weak_ptr<GenericExtGroup> m_group;
    std::weak_ptr<ExtScanner> m_parent;
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    const QString m_queueLabel;
    std::vector<std::shared_ptr<V8Scanner>> m_v8Scanners;
    // Read ahead by prepareScan, taken by the next scan.
    std::shared_ptr<V8ScanSteps> m_prepared;
};
