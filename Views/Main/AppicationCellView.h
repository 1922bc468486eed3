#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"
#include "Views/Main/OneClickCleanUpButtonController.h"

#include <QPointer>

#include <memory>

class AppDependenciesListViewModelListener;
class AppsListEntry;
class AppsListVC;
class NewItemBadgeButton;
class OneClickUninstallButton;
class QLabel;
class SpinningProgressIndicator;
class ValueTracker;
class ValueTrackerListener;

namespace Platform {
class Button;
}

// The cell of one application or leftover row of the applications list:
// the selection check box, the icon, the name with the "New" badge, the
// last-use date, the size of the related files (a spinner while it is
// being calculated) and, on the selected application's row, the one-click
// "Uninstall" button. Names end at one place in every row: the cells share
// the widest size label through a tracker.
class AppicationCellView : public TableCellViewWithTracking, public OneClickCleanUpButtonDelegate {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("AppListMainCell");

    explicit AppicationCellView(QWidget* parent = nullptr);
    ~AppicationCellView() override;

    AppsListVC* appsListVC() const;
    void setAppsListVC(AppsListVC* controller);
    std::shared_ptr<AppsListEntry> appItem() const { return m_appItem.lock(); }

    Platform::Button* checkbox() const { return m_checkbox; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* imageViewApplication() const { return m_imageViewApplication; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    NewItemBadgeButton* newestItemBadge() const { return m_newestItemBadge; }
    OneClickUninstallButton* cleanUpButton() const { return m_cleanUpButton; }
    // The trailing space of the name area; only ever grows.
    double nameLabelContainerTrailingToCell() const { return m_nameTrailingToCell; }

    void displayAppsContainer(const std::shared_ptr<AppsListEntry>& item);
    void updateCheckbox();
    void onSelectedAppItemDidChanged();
    // The row became the selected row: the "New" mark ends.
    void wasSelected() { newImageClick(); }
    void newImageClick();
    void setNewestBadgeHidden(bool hidden);
    void updateContentRelatedToSelection();
    void updateOneClickButtonVisibility();
    void updateSizeColor();
    bool isUserSelectedCell() const;
    void performAppUninstall(const std::shared_ptr<AppsListEntry>& item, bool withoutCommonFiles);

    // The rows keep their colours whatever the row's background.
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;

    // OneClickCleanUpButtonDelegate
    void onCleanUpButtonVisibilityChanged(OneClickCleanUpButtonController* controller) override;
    void performCleanUp(OneClickCleanUpButtonController* controller) override;

    // The one application whose row shows "Uninstall"; none for none.
    static void setOneClickUninstallAppItem(const std::shared_ptr<AppsListEntry>& item);
    static std::shared_ptr<AppsListEntry> oneClickUninstallAppItem();
    static QString OneClickUninstallAppItemChangedNotificationName()
    {
        return QStringLiteral("OneClickUninstallAppItemChangedNotification");
    }
    static const std::shared_ptr<ValueTracker>& sizeLabelMaxWidthTracker();
    // The cells keep the icons they showed; a new scan reads them again.
    static void forgetIcons();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Listener;
    friend class Listener;

    void buildSubviews();
    void layoutSubviews();
    void showIcon();
    void showSize();
    void listenTo(const std::shared_ptr<AppsListEntry>& item);
    void onTrackedWidth(double width);

    QPointer<AppsListVC> m_appsListVC;
    std::weak_ptr<AppsListEntry> m_appItem;
    Platform::Button* m_checkbox = nullptr;
    QLabel* m_imageViewApplication = nullptr;
    QLabel* m_nameLabel = nullptr;
    QString m_fullName; // the name label shows it elided to its width
    QLabel* m_dateLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    NewItemBadgeButton* m_newestItemBadge = nullptr;
    OneClickUninstallButton* m_cleanUpButton = nullptr;
    OneClickCleanUpButtonController* m_cleanUpButtonController = nullptr;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    // The layout's constants, in points.
    double m_nameTrailingToCell = 96;
    double m_nameTrailingToSizeLabel = 8;
    double m_sizeTrailingToCell = 16;
    int m_iconSide = 44;
};
