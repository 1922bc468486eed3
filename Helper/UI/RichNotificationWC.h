#pragma once

#include "Helper/SimpleRemainsInfo.h"
#include "Helper/UI/RichNotificationWindow.h"
#include "Platform/UI/Widgets/Button.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class MarkupTextBridge;

namespace Platform {
class Bundle;
} // namespace Platform

namespace Helper {

// The helper's panel in the top right corner of the main screen: it names
// the first application of a batch moved to the Trash, how many came with
// it and how much their leftovers take, and offers their complete removal.
// A batch opens with the first application that may be offered and closes
// when the panel hides (help, close, complete uninstall, or the focus lost
// after its first 2.0 s). Main thread only.
class RichNotificationWC : public QObject {
    Q_OBJECT
public:
    static constexpr double FadeInDuration = 1.0;
    static constexpr double FocusGraceTime = 2.0;
    static constexpr int RightMargin = 20;
    static constexpr int TopMargin = 40;

    static std::unique_ptr<RichNotificationWC> create();
    ~RichNotificationWC() override;

    static std::shared_ptr<MarkupTextBridge> generateDefaultMarkup();

    // Decides whether the application may be offered, then takes it in.
    void showNotificationForApp(const std::shared_ptr<Platform::Bundle>& bundle);
    void showNotification();
    void hideNotification();
    void updateText();
    // The description as marked-up text (values escaped); empty while no
    // batch is open.
    QString descriptionMarkup() const;
    void windowDidResignKey();

    void onShowHelp();
    void onNotificationClose();
    void onSelectCompleteUninstall();
    // What complete uninstall hands over now: per identifier, in the order
    // they came, the bundles, then the leftovers.
    std::vector<std::shared_ptr<PathForRemove>> collectedPaths() const;

    bool isActive() const { return m_bIsActive; }
    const QString& mainAppName() const { return m_sMainAppName; }
    qint64 otherAppCount() const { return m_nOtheAppCount; }
    uint64_t totalSize() const;
    // None until the first application was shown.
    RichNotificationWindow* window() const { return m_window; }
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* subtitleLabel() const { return m_pSubtitleLabel; }
    Platform::Button* helpButton() const { return m_pHelpButton; }
    Platform::Button* closeButton() const { return m_closeButton; }
    Platform::Button* completeUninstallButton() const { return m_completeUninstallButton; }

    // Where the panel stands on a screen of that frame.
    static QPoint originOnScreen(const QRect& screenFrame, const QSize& windowSize);

private:
    class Listener;

    RichNotificationWC();
    void windowDidLoad();
    void takeInAllowedApp(const std::shared_ptr<Platform::Bundle>& bundle);
    std::shared_ptr<SimpleRemainsInfo> remainsInfoFor(const QString& bundleId) const;

    bool m_bIsActive = false;
    double m_pShowDate = 0;
    QString m_sMainAppName;
    qint64 m_nOtheAppCount = 0;
    // In the order the identifiers came.
    std::vector<std::pair<QString, std::shared_ptr<SimpleRemainsInfo>>> m_arrRemoveInfo;
    std::vector<std::pair<QString, std::shared_ptr<Platform::Bundle>>> m_arrRemovedApps;
    std::shared_ptr<MarkupTextBridge> m_markup;
    std::shared_ptr<Listener> m_listener;
    QPointer<RichNotificationWindow> m_window;
    QPointer<QLabel> m_pTitleLabel;
    QPointer<QLabel> m_pSubtitleLabel;
    QPointer<Platform::Button> m_pHelpButton;
    QPointer<Platform::Button> m_closeButton;
    QPointer<Platform::Button> m_completeUninstallButton;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Helper
