/*
 * Scans up to three folders for bundles and turns each into an item for an extension group. The
 * group plays two roles, both held weakly: one delegate supplies the folder and builds the items,
 * the other receives them. Starting a scan stores the receiver and asks for the folder on the
 * caller's thread, then the walks run one after another on a global queue. Items are handed over
 * from that queue during the walks, and the completion is posted to the main queue after the last
 * walk.
 */
#include "Model/Extensions/ExtScannerByContentPath.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/ExtScannerByContentPathDelegate.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"

#include <QFileInfo>

namespace {

// Only a bundle with an identifier makes an item; anything else would be
// built and measured only to be dropped.
bool mayBeBundle(const Platform::DirectoryEntry& entry)
{
    // A symbolic link passes, since it may lead to a bundle.
    if (!entry.values.isDirectory && !entry.values.isSymbolicLink)
        return false;
    const auto bundle = Platform::Bundle::bundleWithPath(entry.path);
    return bundle && !bundle->bundleIdentifier().isEmpty();
}

} // namespace

void ExtScannerByContentPath::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    m_delegate = delegate;
    scanWithCompletion(std::move(completion));
}

void ExtScannerByContentPath::scanWithCompletion(std::function<void()> completion)
{
    const auto self = shared_from_this();
    // Holding self strongly keeps the scanner alive until the walks end.
    const auto done = [self, completion] { complete(self->m_delegate, self, completion); };
    const auto source = searchByContentPathDelegate();
    const QString content = source ? source->contentPathForScan() : QString();
    // Only a null path ends the scan here, with the completion still called; an empty one that is
    // not null goes on to the walks.
    if (content.isNull()) {
        done();
        return;
    }
    Platform::DispatchQueue::global()->async([self, content, done] {
        self->searchItemsInPath(content, true);
        self->searchItemsInPath(content + QStringLiteral(" Disabled"), false);
        // For "/Users/me/Library/Widgets" this walks "/Library/Widgets". The content path must not
        // end in a slash, or the file name is empty and "/Library/" itself is walked.
        if (NSUserDefaultsSettings::searchFilesInSystemFolders())
            self->searchItemsInPath(QStringLiteral("/Library/") + QFileInfo(content).fileName(), true, true);
        done();
    });
}

void ExtScannerByContentPath::searchItemsInPath(const QString& path, bool enabled, bool system)
{
    // The strong reference keeps the group's delegate alive for the whole walk.
    const auto source = searchByContentPathDelegate();
    if (!source)
        return;
    Platform::DirectoryEnumerator walk(path, Platform::DirectoryEnumerator::SkipsPackageDescendants);
    while (const auto entry = walk.nextObject()) {
        if (entry->name == QLatin1String(".DS_Store") || !mayBeBundle(*entry))
            continue;
        const auto item = source->buildItemForGroupWithEnableState(enabled, entry->path);
        if (!item)
            continue;
        item->setCanBeDisabled(false);
        if (system)
            item->setIsSystem(true);
        // Plain files, plain folders and bundles without identifier are no
        // extensions.
        if (!item->name().isEmpty() && !item->bundleID().isEmpty())
            addItem(item);
    }
}

void ExtScannerByContentPath::addItem(const std::shared_ptr<GenericExtItem>& item)
{
    // With the receiver gone, the item is dropped and the walk goes on.
    if (const auto receiver = m_delegate.lock())
        receiver->addItem(item, shared_from_this());
}

std::shared_ptr<ExtScannerByContentPathDelegate> ExtScannerByContentPath::searchByContentPathDelegate() const
{
    std::lock_guard lock(m_lock);
    return m_searchByContentPathDelegate.lock();
}

void ExtScannerByContentPath::setSearchByContentPathDelegate(
    const std::shared_ptr<ExtScannerByContentPathDelegate>& delegate)
{
    std::lock_guard lock(m_lock);
    m_searchByContentPathDelegate = delegate;
}
