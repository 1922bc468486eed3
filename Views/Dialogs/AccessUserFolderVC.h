#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class AccessUserFolderInnerView;
class QLabel;
class QPushButton;
class QVariantAnimation;
class TQTextViewContainer;

namespace Platform {
class OpenPanel;
}

// The right-hand pane's screen while the user's Home folder cannot be read:
// it asks for the folder through an open panel and takes exactly the Home
// folder's path.
class AccessUserFolderVC : public QWidget {
    Q_OBJECT
public:
    explicit AccessUserFolderVC(QWidget* parent = nullptr);
    ~AccessUserFolderVC() override;

    static QString FolderAddedNotificationName()
    {
        return QStringLiteral("AccessUserFolderVC::FolderAddedNotification");
    }

    void confirmPressed();
    void showOpenPanel();
    // Nothing while a panel is shown (the block is not called) or the screen
    // has no window; else the block learns whether a folder was chosen.
    void showOpenPanelWithCompletion(std::function<void(bool chosen)> completion);

    std::shared_ptr<Platform::OpenPanel> openPanel() const { return m_openPanel; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QWidget* jumpingArrowToConfirmButton() const { return m_jumpingArrowToConfirmButton; }
    TQTextViewContainer* clickConfirmTextViewContainer() const { return m_clickConfirmTextViewContainer; }
    AccessUserFolderInnerView* confirmView() const { return m_confirmView; }
    QLabel* imageViewDisk() const { return m_imageViewDisk; }
    // The arrow's bounce, running while the screen is shown.
    QVariantAnimation* jumpingAnimation() const { return m_jumping; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void awakeFromNib();
    void folderAdded(const QString& path);

    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    AccessUserFolderInnerView* m_confirmView = nullptr;
    QLabel* m_labelUnderTitle = nullptr;
    QLabel* m_labelConfirm = nullptr;
    QLabel* m_imageViewDisk = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QWidget* m_arrowLane = nullptr;
    QWidget* m_jumpingArrowToConfirmButton = nullptr;
    TQTextViewContainer* m_clickConfirmTextViewContainer = nullptr;
    QVariantAnimation* m_jumping = nullptr;
    std::shared_ptr<Platform::OpenPanel> m_openPanel;
};
