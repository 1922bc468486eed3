#include "Views/Main/DragAndDropManager.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDragAndDrop, "brisko.drag-and-drop")

} // namespace

void DragAndDropManager::uninstallPaths(const QStringList& paths)
{
    qCInfo(lcDragAndDrop) << "Applications to uninstall:" << paths;
    m_uninstallPaths += paths;
}

void DragAndDropManager::resetPaths(const QStringList& paths)
{
    qCInfo(lcDragAndDrop) << "Applications to reset:" << paths;
    m_resetPaths += paths;
}
