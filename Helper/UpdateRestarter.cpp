#include "Helper/UpdateRestarter.h"

#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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
    // The bundle's removal or move is watched in its parent's listing: the
    // folder's own removal is told only once nothing holds it, and the
    // running executable inside it holds it until the helper ends; and Qt's
    // watch of a folder does not ask to hear of the folder's own move. A
    // removal caught half-way (its entries gone, the folder still there)
    // thus still ends in an event.
    QStringList watched { m_sBundlePath };
    const QString parent = QFileInfo(m_sBundlePath).absolutePath();
    if (parent != m_sBundlePath)
        watched << parent;
    m_watcher = std::make_unique<QFileSystemWatcher>(watched);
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
