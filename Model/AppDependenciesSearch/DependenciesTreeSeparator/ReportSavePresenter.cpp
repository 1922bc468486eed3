/*
 * Keeps the one registered presenter behind a mutex; shared() returns its own reference, so a
 * presenter in use outlives its replacement by setShared().
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ReportSavePresenter.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::shared_ptr<ReportSavePresenter> g_presenter;

} // namespace

std::shared_ptr<ReportSavePresenter> ReportSavePresenter::shared()
{
    std::lock_guard lock(g_lock);
    return g_presenter;
}

void ReportSavePresenter::setShared(std::shared_ptr<ReportSavePresenter> presenter)
{
    std::lock_guard lock(g_lock);
    g_presenter = std::move(presenter);
}
