#pragma once

#include "Platform/UI/Widgets/Popover.h"
#include "Platform/UI/Widgets/Switch.h"
#include "Views/Details/GenericExtensionsCellView.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class GenericExtItem;
class QLabel;
class ShowButton;
class SpinningProgressIndicator;
class UMTickerScrollView;

namespace Platform {
class Button;
class OutlineView;
} // namespace Platform

// The cell of one extension item in the extensions outline: expand button
// (with related files), check box (or an information button for an item
// that goes only with its application), icon with a corner badge, name, a
// "New" badge, its path scrolling under the pointer, its size (a spinner
// while it is measured), a reveal button under the pointer, the enable
// switch for an item that can be switched, and a button that opens the
// item's place in System Preferences. It follows its item weakly; whatever
// comes back late (a switch, System Preferences, a size) touches the cell
// only while it still shows the same item.
class AppDepExtensionsCellView : public GenericExtensionsCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("DepExtCell");
    static constexpr int Height = 66;
    static constexpr int SwitchMargin = 10;
    static constexpr double OpenButtonTrailingToSizeLabel = 10;
    static constexpr double SizeLabelTrailingToSuperView = 16;
    // How long a size still being measured waits before it is looked at.
    static constexpr double SizeRecheckDelay = 0.25;

    explicit AppDepExtensionsCellView(QWidget* parent = nullptr);
    ~AppDepExtensionsCellView() override;

    void awakeFromNib();
    // The expand button and the check box call these on the target.
    void setActionsTarget(QObject* target, std::function<void(QWidget*)> expand, std::function<void(QWidget*)> check);
    void setExtensionItem(const std::shared_ptr<GenericExtItem>& item, Platform::OutlineView* outline);
    std::shared_ptr<GenericExtItem> extItem() const { return m_extItem.lock(); }
    void updateState();
    // The row was selected: a "New" badge goes, and the item's new mark.
    void wasSelected();
    // Switches the item on or off (the switch's action; the outline's
    // Command-Return gives no sender).
    void enabledButtonPressed(QWidget* sender);
    void openButtonPresed();
    void infoButtonPressed();
    void newestBadgeClick();
    void openAccountsPrefPane();
    void openPreferencePane();
    void onValueTrackerDidChangeValue(double value);

    // What the cell shows, for its users and its tests.
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* iconImageView() const { return m_iconImageView; }
    QLabel* iconLeftBottomBadge() const { return m_iconLeftBottomBadge; }
    Platform::Button* checkBoxButton() const { return m_checkBoxButton; }
    Platform::Button* infoButton() const { return m_infoButton; }
    Platform::Button* expandButton() const { return m_expandButton; }
    ShowButton* showButton() const { return m_showButton; }
    QLabel* showIconImageView() const { return m_showIconImageView; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    SpinningProgressIndicator* sizeCalculationProgressIndicator() const { return m_sizeCalculationProgressIndicator; }
    Platform::Button* openButton() const { return m_openButton; }
    UMTickerScrollView* pathTickerView() const { return m_pathTickerView; }
    Platform::Button* newestItemBadge() const { return m_newestItemBadge; }
    Platform::Switch* enableButton() const { return m_enableButton; }
    Platform::Popover* infoButtonPopover() const { return m_infoButtonPopover; }
    double openButtonTrailingToSuperView() const { return m_openButtonTrailingToSuperView; }

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Listener;
    friend class Listener;

    void onExtItemWasChanged(const std::shared_ptr<GenericExtItem>& item);
    void onExtItemChangedEnableState(const std::shared_ptr<GenericExtItem>& item);
    void setupEnableButton();
    void setNewestBadgePositionWithDelta(int dx, int dy);
    void updateExpandButtonState();
    void updateSizeLabel();
    void updateCheckbox();
    void setNewestBadgeShown(bool shown);
    void startProgressIndicator();
    void stopProgressIndicator();
    bool showsSystemPreferencesButton() const;
    void layoutSubviews();

    std::shared_ptr<Listener> m_listener;
    std::weak_ptr<GenericExtItem> m_extItem;
    QPointer<Platform::OutlineView> m_outlineView;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_iconImageView = nullptr;
    QLabel* m_iconLeftBottomBadge = nullptr;
    Platform::Button* m_checkBoxButton = nullptr;
    Platform::Button* m_infoButton = nullptr;
    Platform::Button* m_expandButton = nullptr;
    ShowButton* m_showButton = nullptr;
    QLabel* m_showIconImageView = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    QLabel* m_sizeLabel = nullptr;
    SpinningProgressIndicator* m_sizeCalculationProgressIndicator = nullptr;
    Platform::Button* m_openButton = nullptr;
    UMTickerScrollView* m_pathTickerView = nullptr;
    Platform::Button* m_newestItemBadge = nullptr;
    QPointer<Platform::Switch> m_enableButton;
    QPointer<Platform::Popover> m_infoButtonPopover;
    std::function<void(QWidget*)> m_expandAction;
    std::function<void(QWidget*)> m_checkAction;
    int64_t m_updateSizeLabelIndex = 0;
    // The badge's trailing space and height (from the bottom, as the
    // interface file measures), following the controls beside it.
    int m_newestItemBadgeTrailing = 11;
    int m_newestItemBadgePosY = 35;
    double m_openButtonTrailingToSuperView = 80;
    bool m_isInited = false;
};
