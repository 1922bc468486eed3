#include "Helper/UpdateRestarter.h"

#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>

#include <sys/stat.h>

namespace Helper {

namespace {

std::function<void()>& terminateFunction()
{
    static std::function<void()> terminate;
    return terminate;
}

} // namespace

UpdateRestarter& UpdateRestarter::GetInstance()
{
    static UpdateRestarter* instance = new UpdateRestarter;
    return *instance;
}

void UpdateRestarter::setTerminateForTesting(std::function<void()> terminate)
{
    terminateFunction() = std::move(terminate);
}

UpdateRestarter::UpdateRestarter()
    : m_sBundlePath(Platform::Bundle::mainBundle()->bundlePath())
{
    if (m_sBundlePath.isEmpty())
        return;
    // inotify tells of the folder's own removal or move as well as of
    // changes of its entries.
    m_watcher = std::make_unique<QFileSystemWatcher>(QStringList { m_sBundlePath });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
        [this](const QString&) { onBundleChanged(); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
        [this](const QString&) { onBundleChanged(); });
}

void UpdateRestarter::onBundleChanged()
{
    struct stat status { };
    if (!m_sBundlePath.isEmpty() && ::lstat(QFile::encodeName(m_sBundlePath).constData(), &status) == 0)
        return;
    if (terminateFunction())
        terminateFunction()();
    else
        QCoreApplication::quit();
}

} // namespace Helper
