#pragma once

#include "Views/Controls/NSViewWindowDraggable.h"

#include <functional>

class HoverImageTracker;
class PreferencesGeneralView;
class PreferencesLocationsView;
class PreferencesRemoveView;
class PreferencesSkipListView;
class PreferencesToolBarButton;
class PreferencesViewProtocol;
class QLabel;
class QToolButton;

// The content of the preferences window: a 96-point title band at the top
// with the window's title, its close button and the four tab buttons, and
// below it the tab view of the current tab. All four tab views share one
// frame, so switching tabs never resizes the window. A press on the band
// moves the window.
class PreferencesMainView : public NSViewWindowDraggable {
    Q_OBJECT
public:
    static constexpr int kGeneralTab = 0;
    static constexpr int kLocationsTab = 1;
    static constexpr int kSkipListTab = 2;
    static constexpr int kRemoveTab = 3;
    // Where the tab views begin below the top.
    static constexpr int kTabViewTop = 93;

    explicit PreferencesMainView(QWidget* parent = nullptr);
    ~PreferencesMainView() override;

    double titleBarHeight() const { return m_titleBarHeight; }

    void loadDefaultInformation();
    void showGeneralView(PreferencesToolBarButton* button);
    void showLocationsView(PreferencesToolBarButton* button);
    void showExcludeListView(PreferencesToolBarButton* button);
    void showRemoveView(PreferencesToolBarButton* button);
    void showViewForTab(unsigned tab);
    // 1 Locations, 2 Skip List, 3 Remove, any other number General.
    QWidget* viewForTab(unsigned tab) const;
    PreferencesViewProtocol* tabForNumber(unsigned tab) const;
    void iterateAllTabs(const std::function<void(unsigned tab)>& block) const;
    void moveSelectedButtonBgUnderButton(PreferencesToolBarButton* button);
    void onPressCloseButton();

    QWidget* currentView() const { return m_pCurrentView; }
    PreferencesToolBarButton* buttonForTab(unsigned tab) const;
    PreferencesToolBarButton* selectedButton() const { return m_selectedButton; }
    QWidget* selectedButtonBackground() const { return m_pSelectedButtonBg; }
    QLabel* windowTitleLabel() const { return m_windowTitle; }
    QToolButton* closeButton() const { return m_closeButton; }
    PreferencesGeneralView* generalView() const { return m_pGeneralView; }
    PreferencesLocationsView* locationsView() const { return m_pLocationsView; }
    PreferencesSkipListView* skipListView() const { return m_pExcludeListView; }
    PreferencesRemoveView* removeView() const { return m_pRemoveView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void awakeFromNib();
    void addAllViews();
    void addView(QWidget* view);
    void layOutBand();

    QWidget* m_pCurrentView = nullptr;
    PreferencesToolBarButton* m_pGeneralButton;
    PreferencesToolBarButton* m_pLocationsButton;
    PreferencesToolBarButton* m_pSkipListButton;
    PreferencesToolBarButton* m_pRemoveButton;
    QWidget* m_pSelectedButtonBg;
    PreferencesGeneralView* m_pGeneralView;
    PreferencesSkipListView* m_pExcludeListView;
    PreferencesRemoveView* m_pRemoveView;
    PreferencesLocationsView* m_pLocationsView;
    QLabel* m_windowTitle;
    QToolButton* m_closeButton;
    HoverImageTracker* m_closeButtonTracking;
    double m_titleBarHeight = 0;
    // The button the highlight stands behind.
    PreferencesToolBarButton* m_selectedButton = nullptr;
};
