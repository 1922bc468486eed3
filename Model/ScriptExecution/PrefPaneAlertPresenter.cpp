/*
 * Keeps one presenter for the whole process, created on first use and guarded by a single mutex.
 * Callers receive a shared pointer, so a presenter in use outlives its replacement.
 */
#include "Model/ScriptExecution/PrefPaneAlertPresenter.h"

#include <mutex>

namespace {

std::mutex& presenterLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<PrefPaneAlertPresenter>& presenter()
{
    static std::shared_ptr<PrefPaneAlertPresenter> instance = std::make_shared<PrefPaneAlertPresenter>();
    return instance;
}

} // namespace

std::shared_ptr<PrefPaneAlertPresenter> PrefPaneAlertPresenter::shared()
{
    std::lock_guard<std::mutex> guard(presenterLock());
    return presenter();
}

void PrefPaneAlertPresenter::setShared(std::shared_ptr<PrefPaneAlertPresenter> newPresenter)
{
    std::lock_guard<std::mutex> guard(presenterLock());
    // Null brings back a new default presenter, so shared() never returns null.
    presenter() = newPresenter ? std::move(newPresenter) : std::make_shared<PrefPaneAlertPresenter>();
}
