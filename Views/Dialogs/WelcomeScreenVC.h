#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class WelcomeScreenInnerView;
class WelcomeScreenVC;
class WelcomeScreenView;

// Told when the user gave the Applications folder.
class WelcomeScreenProtocol {
public:
    virtual ~WelcomeScreenProtocol() = default;
    virtual void welcomeScreen(WelcomeScreenVC& screen, const QString& pathAdded) = 0;
};

// The screen the main window shows in place of the applications while the
// Applications folder cannot be read: it asks for the folder through an
// open panel or a drop, and takes exactly "/Applications".
class WelcomeScreenVC : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeScreenVC(QWidget* parent = nullptr);
    ~WelcomeScreenVC() override;

    static QString FolderAddedNotificationName() { return QStringLiteral("WelcomeScreenVC::FolderAddedNotification"); }

    WelcomeScreenProtocol* delegate() const { return m_delegate; }
    // Held weakly: the delegate outlives the screen.
    void setDelegate(WelcomeScreenProtocol* delegate) { m_delegate = delegate; }

    WelcomeScreenInnerView* confirmView() const { return m_confirmView; }
    WelcomeScreenView* dropView() const { return m_view; }
    QLabel* imageViewDisk() const { return m_imageViewDisk; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void awakeFromNib();
    void folderAdded(const QString& path);
    void layOut();

    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    WelcomeScreenView* m_view = nullptr;
    WelcomeScreenInnerView* m_confirmView = nullptr;
    QLabel* m_labelTitle = nullptr;
    QLabel* m_labelUnderTitle = nullptr;
    QLabel* m_labelConfirm = nullptr;
    QLabel* m_labelClickConfirm = nullptr;
    QLabel* m_appIcon = nullptr;
    QLabel* m_imageViewDisk = nullptr;
    WelcomeScreenProtocol* m_delegate = nullptr;
};
