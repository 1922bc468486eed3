/*
 * Decides which applications arriving in the Trash reach the panel. Message files add name
 * prefixes to m_excluders or retire them after a delay; an arrival reported by the watcher is
 * tested against those prefixes and goes to the panel when none fits. A shared pointer must own
 * the object before applicationDidFinishLaunching runs, because the watcher and the clearing
 * timers are given weak pointers to it.
 */
#include "Helper/UI/AppDelegate.h"

#include "Core/PathsGenerator.h"
#include "Helper/UI/RichNotificationWC.h"
#include "Helper/UpdateRestarter.h"
#include "Model/Leftovers/FileMessage.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Clock.h"

#include <QDebug>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <sys/stat.h>

namespace Helper {

namespace {

// What the messages asked for, for the log (and the tests that read it),
// not for the user's terminal.
Q_LOGGING_CATEGORY(lcFileMessages, "brisko.helper.file-messages", QtWarningMsg)

const QString kMessageExtension = QStringLiteral("msgforzvhelp");

bool bundleStillThere(const QString& path)
{
    struct stat status { };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // Pending clearings end with the delegate. Their blocks hold only a weak pointer, so they do
    // not keep it alive.
    for (const auto& clearing : m_clearings)
        clearing->invalidate();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_excluders.clear();
    // The panel is made before the watcher starts, since an arrival that finds no panel is
    // dropped.
    m_pRichNotificationWC = RichNotificationWC::create();
    UpdateRestarter::GetInstance();
    startWatching();
}

void AppDelegate::startWatching()
{
    m_pTrashWatcher = AppsInTrashWatcher::initWithListener(weak_from_this());
}

void AppDelegate::processOpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        processOpenFileWithPath(path);
}

void AppDelegate::processOpenFileWithPath(const QString& path)
{
    // The suffix alone decides here, so a file of another kind is never passed to loadFromFile.
    if (QFileInfo(path).suffix() != kMessageExtension) {
        qCInfo(lcFileMessages).noquote() << "not a message, left alone:" << path;
        return;
    }
    const auto message = FileMessage::loadFromFile(path);
    if (!message) {
        qCInfo(lcFileMessages).noquote() << "not read, left alone:" << path;
        return;
    }
    if (FileMessage::ReadCancelExcludeRemovedPathsFromMessage(message)) {
        qCInfo(lcFileMessages).noquote() << "clear-exclude-paths";
        // Only what is there now goes: names announced meanwhile stay.
        const std::vector<std::shared_ptr<NameExcluder>> older = m_excluders;
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        // Dropping the timers that are no longer valid keeps the list from growing with every
        // cancel message.
        m_clearings.erase(
            std::remove_if(m_clearings.begin(), m_clearings.end(), [](const auto& timer) { return !timer->isValid(); }),
            m_clearings.end());
        m_clearings.push_back(Platform::Clock::shared()->after(ExcludersClearDelay, [weak, older] {
            const auto self = weak.lock();
            if (!self)
                return;
            std::vector<std::shared_ptr<NameExcluder>> kept;
            for (const auto& excluder : self->m_excluders) {
                // Compared by pointer, not by name. If "Foo" is announced before the cancel
                // message and again during the delay, the older object goes and the newer one
                // stays, so "Foo" remains excluded.
                if (std::find(older.begin(), older.end(), excluder) == older.end())
                    kept.push_back(excluder);
            }
            self->m_excluders = std::move(kept);
        }));
        return;
    }
    QStringList paths;
    if (FileMessage::ReadExcludePaths(&paths, message) && !paths.isEmpty()) {
        qCInfo(lcFileMessages).noquote() << "exclude-paths:" << paths.join(QLatin1Char('\n'));
        // Only the bare name is kept: "/Applications/Foo.app" gives the prefix "Foo", which also
        // fits an item that the Trash holds as "Foo 2.app".
        for (const QString& excluded : paths)
            m_excluders.push_back(std::make_shared<NameExcluder>(QFileInfo(excluded).completeBaseName()));
    }
}

bool AppDelegate::isExcluded(const QString& bundlePath) const
{
    // Only paths below the Trash can be excluded. With the slash in the prefix, what is left
    // begins with the item's own name, as isExcludedName needs.
    const QString trashPrefix = PathsGenerator::GetInstance().buildTrashDirectory() + QLatin1Char('/');
    if (m_excluders.empty() || !bundlePath.startsWith(trashPrefix))
        return false;
    const QString relative = bundlePath.mid(trashPrefix.size());
    return std::any_of(m_excluders.rbegin(), m_excluders.rend(),
        [&relative](const auto& excluder) { return excluder->isExcludedName(relative); });
}

void AppDelegate::onAppMovedToTrash(const std::shared_ptr<Platform::Bundle>& bundle)
{
    // Once the helper's own bundle is gone from the disk, nothing more is offered.
    if (!bundle || !bundleStillThere(Platform::Bundle::mainBundle()->bundlePath()))
        return;
    if (isExcluded(bundle->bundlePath()))
        return;
    if (m_pRichNotificationWC)
        m_pRichNotificationWC->showNotificationForApp(bundle);
}

} // namespace Helper
