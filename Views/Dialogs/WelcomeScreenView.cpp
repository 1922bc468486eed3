/*
 * Paints the welcome background and serves as the drop target on it. A drag is judged in
 * draggingEntered, and a drop is passed on as one notification for each directory in it; the
 * welcome screen observes that name and decides about the path. The drop registration lasts from
 * the constructor to the destructor.
 */
#include "Views/Dialogs/WelcomeScreenView.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/NSFileManagerUtils.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Dialogs/WelcomeScreenVC.h"

#include <QPainter>
#include <QPaintEvent>

WelcomeScreenView::WelcomeScreenView(QWidget* parent)
    : QWidget(parent)
{
    Platform::FileDropTarget::registerForDraggedFilenames(*this, *this);
}

WelcomeScreenView::~WelcomeScreenView()
{
    Platform::FileDropTarget::unregisterDraggedTypes(*this);
}

Platform::DragOperation WelcomeScreenView::draggingEntered(const Platform::DraggingInfo& info)
{
    const QString applications = DiskAccessRestoreManager::GetInstance().getApplicationsFolderPath();
    // An empty drag would pass the loop below without a mismatch and be accepted.
    if (info.filenames.isEmpty())
        return Platform::DragOperation::None;
    for (const QString& path : info.filenames) {
        // One other path among them refuses the whole drag.
        if (path != applications)
            return Platform::DragOperation::None;
    }
    return Platform::DragOperation::Copy;
}

bool WelcomeScreenView::performDragOperation(const Platform::DraggingInfo& info)
{
    for (const QString& path : info.filenames) {
        bool isDirectory = false;
        if (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path, &isDirectory) && isDirectory)
            Platform::NotificationCenter::defaultCenter().post(
                WelcomeScreenVC::FolderAddedNotificationName(), { { QStringLiteral("Path"), path } });
    }
    return true;
}

void WelcomeScreenView::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), NSColorExtra::welcomeBackgroundColor().toQColor());
}
