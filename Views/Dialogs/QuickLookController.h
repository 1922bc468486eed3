#pragma once

#include "Platform/UI/Widgets/PreviewPanel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FileQLItem;

// Feeds the one preview panel: holds the items to preview, is the panel's
// data source and delegate while it controls it, toggles the panel, and
// tells the program about keys pressed while the panel is in front (the
// screen that opened it decides what they do).
class QuickLookController : public Platform::PreviewPanelController,
                            public Platform::PreviewPanelDataSource,
                            public Platform::PreviewPanelDelegate {
public:
    static inline const QString KeyPressedNotification = QStringLiteral("QuickLookKeyPressed");
    static inline const QString EventKey = QStringLiteral("Event");
    static inline const QString TypeKey = QStringLiteral("Type");
    // What "Event" holds: the Mac key code, the characters and the modifier
    // flags of the key pressed.
    static inline const QString EventKeyCodeKey = QStringLiteral("keyCode");
    static inline const QString EventCharactersKey = QStringLiteral("characters");
    static inline const QString EventModifiersKey = QStringLiteral("modifierFlags");

    static QuickLookController* sharedQuickLookController();
    // Closes the panel when it is shown, otherwise shows it in front.
    static void showPreviewPanel();

    void setFileItemByPath(const QString& path);
    void setFileItemsByPaths(const QStringList& paths);
    std::optional<QString> currentFilePath() const;
    qsizetype itemCount() const { return m_fileQLItems.size(); }

    Platform::PreviewPanel* previewPanel() const { return m_previewPanel; }
    void setPreviewPanel(Platform::PreviewPanel* panel) { m_previewPanel = panel; }
    int quicklookType() const { return m_quicklookType; }

    bool acceptsPreviewPanelControl(Platform::PreviewPanel&) override { return true; }
    void beginPreviewPanelControl(Platform::PreviewPanel& panel) override;
    void endPreviewPanelControl(Platform::PreviewPanel& panel) override;

    qsizetype numberOfPreviewItemsInPreviewPanel(Platform::PreviewPanel& panel) override;
    std::shared_ptr<Platform::PreviewItem> previewItemAtIndex(Platform::PreviewPanel& panel, qsizetype index) override;

    bool handleEvent(Platform::PreviewPanel& panel, QEvent& event) override;
    QImage transitionImageForPreviewItem(Platform::PreviewPanel& panel, const Platform::PreviewItem* item) override;

private:
    QuickLookController();
    void reloadPanel();

    QList<std::shared_ptr<FileQLItem>> m_fileQLItems;
    QPointer<Platform::PreviewPanel> m_previewPanel;
    int m_quicklookType = 0;
};
