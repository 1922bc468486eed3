/*
 * Supplies the shared preview panel with file items and toggles it. Paths become items here
 * whether or not the panel is open, and each new set replaces the last and reloads a controlled
 * panel. When the panel hands over control, this object installs itself as data source and
 * delegate, and it answers item queries until control ends. Key presses are posted as a
 * notification instead of being acted on.
 */
#include "Views/Dialogs/QuickLookController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Dialogs/FileQLItem.h"

#include <QKeyEvent>

namespace {

constexpr int TransitionIconSide = 128;

QVariantMap eventDescription(const QKeyEvent& event)
{
    return {
        { QuickLookController::EventKeyCodeKey, uint(Platform::KeyCodes::macKeyCode(event)) },
        { QuickLookController::EventCharactersKey, event.text() },
        { QuickLookController::EventModifiersKey, uint(event.modifiers().toInt()) },
    };
}

} // namespace

QuickLookController* QuickLookController::sharedQuickLookController()
{
    // Lives for the whole run; the panel asks it for control when it opens.
    static QuickLookController* shared = [] {
        auto* controller = new QuickLookController;
        // Registered once, by the initialiser of a static local that runs at the first call.
        Platform::PreviewPanel::addController(controller);
        return controller;
    }();
    return shared;
}

QuickLookController::QuickLookController() = default;

void QuickLookController::showPreviewPanel()
{
    sharedQuickLookController();
    if (Platform::PreviewPanel::sharedPreviewPanelExists()) {
        Platform::PreviewPanel* panel = Platform::PreviewPanel::sharedPreviewPanel();
        // Hiding ends the call here; going on would bring the panel straight back.
        if (panel->isVisible()) {
            panel->orderOut();
            return;
        }
    }
    Platform::PreviewPanel::sharedPreviewPanel()->makeKeyAndOrderFront();
}

void QuickLookController::setFileItemByPath(const QString& path)
{
    setFileItemsByPaths({ path });
}

void QuickLookController::setFileItemsByPaths(const QStringList& paths)
{
    m_fileQLItems.clear();
    for (const QString& path : paths)
        m_fileQLItems.append(FileQLItem::initWithFilePath(path));
    reloadPanel();
}

void QuickLookController::reloadPanel()
{
    // With no panel under control there is nothing to reload, and the items wait in the list.
    if (m_previewPanel)
        m_previewPanel->reloadData();
}

std::optional<QString> QuickLookController::currentFilePath() const
{
    if (m_fileQLItems.isEmpty())
        return std::nullopt;
    // The first item set, whichever one the panel shows.
    return m_fileQLItems.first()->filePath();
}

void QuickLookController::beginPreviewPanelControl(Platform::PreviewPanel& panel)
{
    m_previewPanel = &panel;
    panel.setDataSource(this);
    panel.setDelegate(this);
}

void QuickLookController::endPreviewPanelControl(Platform::PreviewPanel& panel)
{
    // Each link is cleared only while it still points here, so a controller that has already taken
    // the panel keeps it.
    if (panel.dataSource() == this)
        panel.setDataSource(nullptr);
    if (panel.delegate() == this)
        panel.setDelegate(nullptr);
    if (m_previewPanel == &panel)
        m_previewPanel = nullptr;
}

qsizetype QuickLookController::numberOfPreviewItemsInPreviewPanel(Platform::PreviewPanel& panel)
{
    // A panel this object does not control is told there are no items.
    return &panel == m_previewPanel ? m_fileQLItems.size() : 0;
}

std::shared_ptr<Platform::PreviewItem> QuickLookController::previewItemAtIndex(
    Platform::PreviewPanel& panel, qsizetype index)
{
    if (&panel != m_previewPanel || index < 0 || index >= m_fileQLItems.size())
        return nullptr;
    return m_fileQLItems.at(index);
}

bool QuickLookController::handleEvent(Platform::PreviewPanel&, QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    Platform::NotificationCenter::defaultCenter().post(KeyPressedNotification,
        { { EventKey, eventDescription(static_cast<QKeyEvent&>(event)) }, { TypeKey, uint(m_quicklookType) } });
    // Claims every key press, whatever the listeners do with it.
    return true;
}

QImage QuickLookController::transitionImageForPreviewItem(Platform::PreviewPanel&, const Platform::PreviewItem* item)
{
    // A null item or one of another type fails the cast and gives an empty image.
    const auto* file = dynamic_cast<const FileQLItem*>(item);
    if (!file)
        return {};
    return Platform::WorkspaceIcons::iconImageForFile(file->filePath(), TransitionIconSide);
}
