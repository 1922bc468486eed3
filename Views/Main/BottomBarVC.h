#pragma once

#include "Views/Controls/NSViewWindowNotDraggable.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class ApplicationsVC;
class BlinkingButton;
class BottomBarProtocol;
class BottomBarStatusLabel;
class QPushButton;
class RecommendationListenerProtocol;
class ScanLocationManagerListener;

// The strip along the bottom of the main window: a one-line summary of
// what is selected for removal and the Remove button that opens the
// review. A press on it does not move the window.
class BottomBarVC : public NSViewWindowNotDraggable {
    Q_OBJECT

public:
    // What the summary reads of the selection for removal.
    struct SelectionSummary {
        int64_t countOfSelectedApps = 0;
        int64_t countOfPartlySelectedApps = 0;
        int64_t countOfSelectedItems = 0;
        uint64_t totalSize = 0;
        bool isAllSizeKnown = true;
    };
    using SelectionSummaryProvider = std::function<SelectionSummary()>;

    explicit BottomBarVC(QWidget* parent = nullptr);
    ~BottomBarVC() override;

    void setDelegate(BottomBarProtocol* delegate) { m_delegate = delegate; }
    void setController(ApplicationsVC* controller);

    // Rebuilds the summary and the Remove button's state.
    void updateRemoveStatus();
    void removeButtonPressed();
    void showAppInFinderPressed();
    QPushButton* getRemoveButtonForOverlay() const { return m_removeButton; }
    // Asks for a recommendation on the next turn of the main loop.
    void tryToShowRecommendationsAfterSomeDelay();
    // The bar as the recommendations' listener; it goes with the bar.
    std::shared_ptr<RecommendationListenerProtocol> recommendationListener() const { return m_recommendationListener; }
    // A recommendation that is due shows the recommendation button, which
    // blinks; while it shows, later ones are not taken. The button opens the
    // recommendation's popover. A "HideRecommendationWithType" without a
    // type, or with the type shown, hides it.
    void showAlertButtonForRecommendationType(int type, const QVariantMap& info);
    void hideAlertButtonWithType(const QVariantMap& userInfo);
    void alertButtonPressed();
    bool shouldShowAddLocationSuggestion() const;
    void locationManagerFoundLocations(const QStringList& locations);

    // The summary's text as marked-up text ("<b>" around the size).
    QString statusMarkedUpText() const { return m_statusMarkedUpText; }
    BottomBarStatusLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* removeButton() const { return m_removeButton; }
    int recommType() const { return m_recommType; }
    const QVariantMap& recommInfo() const { return m_recommInfo; }
    bool isAlertButtonHidden() const;
    BlinkingButton* alertButton() const { return m_alertButton; }
    const QStringList& additionalLocations() const { return m_additionalLocations; }

    // Where the counts come from; none restores the selection summary of
    // the removal (TrashManager).
    static void setSelectionSummaryProvider(SelectionSummaryProvider provider);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    BottomBarStatusLabel* m_statusLabel;
    QPushButton* m_removeButton;
    BlinkingButton* m_alertButton;
    BottomBarProtocol* m_delegate = nullptr;
    QPointer<ApplicationsVC> m_controller;
    int m_recommType = -1;
    QVariantMap m_recommInfo;
    QStringList m_additionalLocations;
    QString m_statusMarkedUpText;
    std::shared_ptr<ScanLocationManagerListener> m_locationListener;
    std::shared_ptr<RecommendationListenerProtocol> m_recommendationListener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
