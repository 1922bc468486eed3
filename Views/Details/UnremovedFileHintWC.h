#pragma once

#include "Platform/Foundation/Error.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVariantAnimation;
class UnremovedHintButton;

// The balloon over the status button of a review row whose file, folder or
// application could not be removed: a title, why (special privileges are
// needed; for wrong permissions of the sudoers file, the error itself) and
// two buttons, one revealing the item, one opening a help page. One shared
// balloon; it fades in over 0.3 s and closes when it stops being the
// active window or by its buttons.
class UnremovedFileHintWC : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 330;
    static constexpr double FadeInDuration = 0.3;
    static constexpr double FadeOutDuration = 0.2;
    static inline const QString HelpPagePath = QStringLiteral("/how-to/remove-apps-protected-by-sip");

    static UnremovedFileHintWC* sharedController();
    // For tests that run many cases in one process: the balloon goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();

    // The point is the status button's lower left corner in global
    // (top-down) coordinates: the balloon's arrow stands 25 points above
    // it, 9 points right of the button's left edge. Nothing for no path.
    void showControllerAtPosition(const QPoint& point, const QString& filePath);
    void showControllerAtPosition(const QPoint& point, const Platform::Error& error, const QString& filePath);
    void hideItself();
    void showHelpVideoPressed();
    void showInFindrPressed();

    const QString& filePath() const { return m_filePath; }
    const std::optional<Platform::Error>& presentedError() const { return m_presentedError; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    UnremovedHintButton* howToButton() const { return m_howToButton; }
    UnremovedHintButton* showInFinderButton() const { return m_showInFinderButton; }
    // The help page on items protected by the system, where Read More
    // leads unless the sudoers file is the cause.
    static QUrl helpURL();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    UnremovedFileHintWC();
    void prepareWindow();
    void appearAtPosition(const QPoint& point);
    void setExplanation(const QString& markup);
    void layoutContent();

    QString m_filePath;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    std::optional<Platform::Error> m_presentedError;
    UnremovedHintButton* m_howToButton = nullptr;
    UnremovedHintButton* m_showInFinderButton = nullptr;
    QPointer<QVariantAnimation> m_fade;
};
