#pragma once

#include "Model/Extensions/ExtScannerForGroup.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerDelegate;
class GenericExtGroup;
class GenericExtItem;

namespace Platform {
class DispatchQueue;
}

// Lists the user's session login items (enabled, never disabled) and the
// helper applications that applications carry in their
// "Contents/Library/LoginItems" (enabled while launchd holds a matching
// job of the user's). The scan completes once the session's items are
// handed on; the walk of the applications folder goes on on a serial queue
// of its own, and its items reach the group later.
class ExtScannerLoginItems : public ExtScannerForGroup {
public:
    ExtScannerLoginItems();

    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // The helpers found by the walk.
    bool reportsItemsAfterCompletion() const override { return true; }
    // The completion runs once, on the main queue.
    void scanWithCompletion(std::function<void()> completion);
    void loadEnabledSandboxedLoginItems();
    // False only for a job that runs ("PID"), without "EnableTransactions",
    // with "ProgramArguments" and with "OnDemand" other than 0.
    static bool jobIsSandboxed(const QVariantMap& job);
    void loadEnabledNonSandboxedLoginItems();
    void loadContentDirectory();
    // The application's login-items folder holds at least one application,
    // and every application in it has its "Contents/Info.plist".
    static bool isCorrectLoginItems(const QStringList& names, const QString& rootPath);
    static bool isCorrectLoginItemContentsAtPath(const QString& path);

    const std::shared_ptr<Platform::DispatchQueue>& scanQueue() const { return m_scanQueue; }
    QStringList enabledSandboxedLoginItems() const;

private:
    // Whether any item reported carries a bundle identifier.
    bool walkContentDirectory();
    bool addHelperOfApplication(const QString& applicationPath);

    mutable std::mutex m_lock; // guards the labels
    QStringList m_enabledSandboxedLoginItems;
    const std::shared_ptr<Platform::DispatchQueue> m_scanQueue;
};
