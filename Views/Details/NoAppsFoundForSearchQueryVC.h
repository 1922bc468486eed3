#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>

class ApplicationsVC;
class QLabel;

// The right-hand pane when the search found nothing in a list that has
// items: a picture, a sentence that names the search, a hint to clear it
// and an arrow to the search field. The arrow bounces in the first such
// view ever shown for applications, and in the first for leftovers.
class NoAppsFoundForSearchQueryVC : public QWidget {
    Q_OBJECT

public:
    static constexpr int ArrowWidth = 60;
    static constexpr int ArrowHeight = 30;
    // How far the bouncing arrow moves towards the search field.
    static constexpr double BounceDistance = -50;

    explicit NoAppsFoundForSearchQueryVC(QWidget* parent = nullptr);

    void setController(ApplicationsVC* controller);
    void updateContent();

    QLabel* appImage() const { return m_appImage; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* clearSearchQueryLabel() const { return m_clearSearchQueryLabel; }
    QLabel* arrowImage() const { return m_arrowImage; }
    // The arrow's bounce (named "Jumping"); none while the arrow is still.
    QVariantAnimation* arrowAnimation() const { return m_arrowAnimation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startArrowAnimationOnce(uint64_t arrow);
    void layoutViews();
    int arrowCentreY() const;

    QPointer<ApplicationsVC> m_controller;
    QLabel* m_appImage;
    QLabel* m_textLabel;
    QLabel* m_clearSearchQueryLabel;
    QLabel* m_arrowImage;
    QPointer<QVariantAnimation> m_arrowAnimation;
    double m_arrowOffset = 0;
    bool m_animationWasAdded = false;
};
