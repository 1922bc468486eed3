#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class QCheckBox;

// The accessory of the alert shown before a hidden item is revealed: a
// link to the help page on showing hidden files and, for a folder, a box
// that stops the alert from being shown again (the folder then opens at
// once).
class RevealInFinderHiddensAlertWC : public QObject {
    Q_OBJECT
public:
    // Height given up when the box is not shown.
    static constexpr int SuppressionButtonSpace = 27;

    explicit RevealInFinderHiddensAlertWC(QObject* parent = nullptr);
    ~RevealInFinderHiddensAlertWC() override;

    // Read when the content is made.
    void setShowSuppressionButton(bool show) { m_showSuppressionButton = show; }
    bool showSuppressionButton() const { return m_showSuppressionButton; }
    // Makes the content once.
    void loadWindow();
    // What the alert shows; it stays owned by this controller.
    QWidget* contentView() const { return m_contentView; }
    CustomButton* howToButton() const { return m_howToButton; }
    QCheckBox* suppressionButton() const { return m_suppressionButton; }
    int windowBottomSpacing() const { return m_windowBottomSpacing; }

    void howToButtonPressed();
    void suppressionButtonPressed();
    // The help page the link opens.
    static QUrl howToURL();

private:
    bool m_showSuppressionButton = true;
    QPointer<QWidget> m_contentView;
    CustomButton* m_howToButton = nullptr;
    QCheckBox* m_suppressionButton = nullptr;
    int m_windowBottomSpacing = 8 + SuppressionButtonSpace;
};
