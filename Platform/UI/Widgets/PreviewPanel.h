#pragma once

#include "Platform/UI/PreviewContent.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace Platform {

class PreviewPanel;

// One file the preview panel shows.
class PreviewItem {
public:
    virtual ~PreviewItem() = default;
    virtual QUrl previewItemURL() const = 0;
    virtual QString previewItemTitle() const { return previewItemURL().fileName(); }
};

// The items of the panel; it asks again on every reloadData().
class PreviewPanelDataSource {
public:
    virtual ~PreviewPanelDataSource() = default;
    virtual qsizetype numberOfPreviewItemsInPreviewPanel(PreviewPanel& panel) = 0;
    virtual std::shared_ptr<PreviewItem> previewItemAtIndex(PreviewPanel& panel, qsizetype index) = 0;
};

class PreviewPanelDelegate {
public:
    virtual ~PreviewPanelDelegate() = default;
    // Key and mouse events the panel receives; true when the delegate
    // handled one, so that the panel does not act on it itself.
    virtual bool handleEvent(PreviewPanel&, QEvent&) { return false; }
    // The picture the panel stands in for an item it cannot read.
    virtual QImage transitionImageForPreviewItem(PreviewPanel&, const PreviewItem*) { return {}; }
};

// Whoever takes the panel over when it opens: the controllers registered
// are asked, the latest first, and the first that accepts controls it until
// it closes (it usually makes itself the data source and delegate).
class PreviewPanelController {
public:
    virtual ~PreviewPanelController() = default;
    virtual bool acceptsPreviewPanelControl(PreviewPanel&) { return false; }
    virtual void beginPreviewPanelControl(PreviewPanel&) { }
    virtual void endPreviewPanelControl(PreviewPanel&) { }
};

// The one preview panel of the program: a floating window showing a
// picture, the start of a text, or the icon of the current item.
class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    // The program shows one panel, the shared one.
    static PreviewPanel* sharedPreviewPanel();
    static bool sharedPreviewPanelExists();
    PreviewPanel();

    static void addController(PreviewPanelController* controller);
    static void removeController(PreviewPanelController* controller);
    PreviewPanelController* currentController() const { return m_controller; }

    void setDataSource(PreviewPanelDataSource* dataSource) { m_dataSource = dataSource; }
    PreviewPanelDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(PreviewPanelDelegate* delegate) { m_delegate = delegate; }
    PreviewPanelDelegate* delegate() const { return m_delegate; }

    // Takes a controller when none controls it, reloads, shows it in front
    // and makes it the active window.
    void makeKeyAndOrderFront();
    // Hides it; its controller lets it go.
    void orderOut();
    void reloadData();

    qsizetype currentPreviewItemIndex() const { return m_currentIndex; }
    void setCurrentPreviewItemIndex(qsizetype index);
    std::shared_ptr<PreviewItem> currentPreviewItem() const { return m_currentItem; }

    // What it shows now (for tests and accessibility).
    const PreviewContent& shownContent() const { return m_content; }
    QString shownTitle() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void takeController();
    void releaseController();
    void showCurrentItem();
    void showContent();

    PreviewPanelDataSource* m_dataSource = nullptr;
    PreviewPanelDelegate* m_delegate = nullptr;
    PreviewPanelController* m_controller = nullptr;
    qsizetype m_currentIndex = 0;
    std::shared_ptr<PreviewItem> m_currentItem;
    PreviewContent m_content;

    QLabel* m_titleLabel = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_factsLabel = nullptr;
};

} // namespace Platform
