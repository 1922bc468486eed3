#pragma once

#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class CustomButton;
class QTimer;
class QVariantAnimation;

// Told when a drag of the program's icon ended and Full Disk Access is now
// granted.
class DraggableLogoViewListener {
public:
    virtual ~DraggableLogoViewListener() = default;
    virtual void dragEndedWithAccessGranted() = 0;
};

// The program's icon, bouncing gently, that the user drags into the list of
// applications with Full Disk Access: it offers the program's bundle as a
// file address, to be linked.
class DraggableLogoView : public QLabel {
    Q_OBJECT
public:
    explicit DraggableLogoView(QWidget* parent = nullptr);
    const QUrl& bundleUrl() const { return m_bundleUrl; }
    void setListener(DraggableLogoViewListener* listener) { m_listener = listener; }
    // The offset of the bounce at the step (0 to 171 of 1.2 s).
    static double bounceOffsetAtStep(int step);
    static constexpr int BounceSteps = 172;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QUrl m_bundleUrl;
    DraggableLogoViewListener* m_listener = nullptr;
};

// The sheet that explains how to grant Full Disk Access, over the main
// window: a title, the instructions with the address of the privacy
// settings, the icon to drag, "Read more" and "Close". It closes by itself
// once the access is granted.
class FullDiskAccessWindowController : public QWidget, public DraggableLogoViewListener {
    Q_OBJECT
public:
    static constexpr int Width = 460;
    static constexpr int Height = 360;

    explicit FullDiskAccessWindowController(QWidget* parent = nullptr);
    void windowDidLoad();

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* textView() const { return m_textView; }
    CustomButton* readMoreButton() const { return m_readMoreButton; }
    CustomButton* closeButton() const { return m_closeButton; }
    DraggableLogoView* logoImageView() const { return m_logoImageView; }

    // Ends the sheet on its window.
    void closeSelf();
    void readMorePressed();
    void dragEndedWithAccessGranted() override { closeSelf(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QLabel* m_textView = nullptr;
    QWidget* m_logoPlaceholder = nullptr;
    DraggableLogoView* m_logoImageView = nullptr;
    CustomButton* m_readMoreButton = nullptr;
    CustomButton* m_closeButton = nullptr;
    QVariantAnimation* m_bounce = nullptr;
    QTimer* m_accessCheck = nullptr;
    bool m_closed = false;
};
