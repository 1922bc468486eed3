/*
 * Turns Qt's drag events on a widget into calls on a DraggingDestination. The object is an event
 * filter and a child of the view, and it consumes enter, move, leave and drop, so the view's own
 * handlers do not get them. The answer to the enter event is kept in m_entered and decides how the
 * later events of that drag are treated, until a leave or a drop clears it.
 */
#include "Platform/UI/Widgets/FileDropTarget.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace Platform {

FileDropTarget::FileDropTarget(QWidget& view, DraggingDestination& destination)
    : QObject(&view)
    , m_destination(destination)
{
    view.setAcceptDrops(true);
    view.installEventFilter(this);
}

FileDropTarget* FileDropTarget::registerForDraggedFilenames(QWidget& view, DraggingDestination& destination)
{
    // Removing an earlier target first keeps the view at one filter. The order matters too:
    // unregistering turns drops off, and the constructor turns them on again.
    unregisterDraggedTypes(view);
    return new FileDropTarget(view, destination);
}

void FileDropTarget::unregisterDraggedTypes(QWidget& view)
{
    // The constructor makes the view the parent, so its targets are direct children; those of
    // nested widgets stay registered.
    for (FileDropTarget* target : view.findChildren<FileDropTarget*>(Qt::FindDirectChildrenOnly))
        delete target;
    view.setAcceptDrops(false);
}

QStringList FileDropTarget::filenames(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // A remote or non-file URL names nothing here.
        if (!url.isLocalFile())
            continue;
        // Cleaning also drops a trailing slash: "/a/b/../c/" becomes "/a/c". Paths that are not
        // absolute after it are left out.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (path.startsWith(QLatin1Char('/')))
            paths.append(path);
    }
    return paths;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        const DraggingInfo info { filenames(enter->mimeData()), enter->position().toPoint() };
        m_entered = m_destination.draggingEntered(info) != DragOperation::None;
        if (m_entered) {
            enter->setDropAction(Qt::CopyAction);
            enter->accept();
        } else {
            enter->ignore();
        }
        return true;
    }
    case QEvent::DragMove:
        if (m_entered) {
            static_cast<QDragMoveEvent*>(event)->setDropAction(Qt::CopyAction);
            static_cast<QDragMoveEvent*>(event)->accept();
        }
        return true;
    case QEvent::DragLeave:
        // The flag is cleared and tested in one step, so a refused drag leaves without
        // draggingExited.
        if (std::exchange(m_entered, false))
            m_destination.draggingExited();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!std::exchange(m_entered, false)) {
            drop->ignore();
            return true;
        }
        const DraggingInfo info { filenames(drop->mimeData()), drop->position().toPoint() };
        if (m_destination.performDragOperation(info)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace Platform
