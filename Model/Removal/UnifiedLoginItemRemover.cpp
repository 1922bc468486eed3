/*
 * Removes a login item in two stages on the main queue: its session list entry first, then, if
 * that fails, removal by name, one spelling after another. The state of one removal lives in a
 * shared Attempt that the callbacks capture, so it lasts until the outcome is told. Success and
 * failure both end in finish(), which reports to the listener on the main queue.
 */
#include "Model/Removal/UnifiedLoginItemRemover.h"

#include "Model/Extensions/EnableItemManager.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemoveLoginItem.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <QStringList>

#include <mutex>

namespace {

// Has no lock: the main queue fills it in, and after that one try at a time uses it, the next
// starting only from the completion of the last.
struct Attempt {
    std::shared_ptr<UnifiedRemoveItem> item;
    std::shared_ptr<UnifiedRemoveItemListener> listener;
    UnifiedLoginItemRemover::RemoveByName removeByName;
    QStringList names;
    int errorNumber = 0;
    std::optional<Platform::Error> firstError;
};

// The first error from the tries by name wins; without one, the error is built from the status the
// session list left in errorNumber.
void finish(const std::shared_ptr<Attempt>& attempt, bool success)
{
    Platform::dispatchAsyncMain([attempt, success] {
        if (success) {
            attempt->listener->onUnifiedItem(attempt->item, true, std::nullopt);
            return;
        }
        std::optional<Platform::Error> error = attempt->firstError;
        if (!error) {
            error = Platform::Error(UnifiedLoginItemRemover::kErrorDomain, attempt->errorNumber,
                { { Platform::Error::LocalizedDescriptionKey,
                    QStringLiteral("Could not remove login item. Error: %1").arg(attempt->errorNumber) } });
        }
        attempt->listener->onUnifiedItem(attempt->item, false, error);
    });
}

// One try per spelling, in order, until one succeeds.
void tryNextName(const std::shared_ptr<Attempt>& attempt)
{
    // The list must not be empty here: namesToTry() gives at least two spellings, and the
    // completion calls back only while some are left.
    const QString name = attempt->names.takeFirst();
    const auto completion = [attempt](bool success, const std::optional<Platform::Error>& error) {
        if (error && !attempt->firstError)
            attempt->firstError = error;
        if (success || attempt->names.isEmpty())
            finish(attempt, success);
        else
            tryNextName(attempt);
    };
    if (attempt->removeByName)
        attempt->removeByName(name, completion);
    else
        completion(false, std::nullopt);
}

// The spellings a login item may go by: without any ".app", as given, and,
// when it ends in ".app", without that extension.
QStringList namesToTry(const QString& name)
{
    // Takes out every ".app", not just the last: "My.app Tool.app" gives "My Tool", then the name
    // as given, then "My.app Tool".
    QString withoutApp = name;
    withoutApp.remove(QStringLiteral(".app"));
    QStringList names = { withoutApp, name };
    if (name.endsWith(QStringLiteral(".app")))
        names.append(name.left(name.size() - 4));
    return names;
}

} // namespace

UnifiedLoginItemRemover& UnifiedLoginItemRemover::GetInstance()
{
    static UnifiedLoginItemRemover instance;
    return instance;
}

void UnifiedLoginItemRemover::setRemoveByName(RemoveByName removeByName)
{
    std::lock_guard lock(m_lock);
    m_removeByName = std::move(removeByName);
}

UnifiedLoginItemRemover::RemoveByName UnifiedLoginItemRemover::removeByName() const
{
    {
        // Copied out under the lock, so that the removal itself runs without holding it.
        std::lock_guard lock(m_lock);
        if (m_removeByName)
            return m_removeByName;
    }
    // System Events, through the extension services.
    return [](const QString& name, Completion completion) {
        EnableItemManager::sharedManager().removeNonSandboxedLoginItemWithName(
            name, [completion = std::move(completion)](bool success, std::optional<Platform::Error> error) {
                completion(success, error);
            });
    };
}

void UnifiedLoginItemRemover::removeItem(
    const std::shared_ptr<UnifiedRemoveLoginItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!item || !listener)
        return;
    auto attempt = std::make_shared<Attempt>();
    attempt->item = item;
    attempt->listener = listener;
    // Taken now, so a later setRemoveByName() does not change a removal already asked for.
    attempt->removeByName = removeByName();
    Platform::dispatchAsyncMain([attempt, item] {
        if (SessionLoginItems::sharedInstance().removeRecord(
                item->getSessionLoginItemRecord(), &attempt->errorNumber)) {
            finish(attempt, true);
            return;
        }
        const QString name = item->getUnifiedRemoveLoginItemName();
        if (name.isEmpty()) {
            // Failure without an error from the list: the error is made from
            // its status.
            finish(attempt, false);
            return;
        }
        attempt->names = namesToTry(name);
        tryNextName(attempt);
    });
}
