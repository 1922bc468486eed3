#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include <cstdint>

class AnimatedPictureView;
class ApplicationsVC;
class QLabel;

// The right-hand pane while nothing is selected in the list: a picture, an
// animation that plays in full only the first time it is shown for
// applications and the first time for leftovers, and a line of guidance
// chosen by the applications list.
class DependenciesEmptySelectionStateViewController : public QWidget {
    Q_OBJECT

public:
    explicit DependenciesEmptySelectionStateViewController(QWidget* parent = nullptr);

    void setController(ApplicationsVC* controller);
    ApplicationsVC* controller() const;
    void updateContent();
    void reloadAnimation();
    uint64_t bouncingArrowType() const;
    bool shouldShowAnimation() const { return m_shouldShowAnimation; }
    void setShouldShowAnimation(bool show) { m_shouldShowAnimation = show; }

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* appImage() const { return m_appImage; }
    AnimatedPictureView* gifView() const { return m_gifView; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<int> m_backingObserver = std::make_shared<int>(0);
    void layoutViews();

    QPointer<ApplicationsVC> m_controller;
    QLabel* m_appImage;
    QLabel* m_textLabel;
    AnimatedPictureView* m_gifView;
    bool m_shouldShowAnimation = false;
    int m_animationRequest = 0;
};
