#pragma once

#include "Platform/UI/Widgets/Popover.h"
#include "Views/Details/GenericExtensionsCellView.h"

#include <QPointer>
#include <QString>

#include <memory>

class GenericExtGroup;
class GenericExtGroupListener;
class QLabel;

namespace Platform {
class Button;
} // namespace Platform
class SpinningProgressIndicator;
class ValueTracker;
class ValueTrackerListener;

// One group row of the extension groups list: the group's icon, name and
// item counts, its total size (a spinner while it is searched or sized),
// and two count badges, of the items selected for removal and of the new
// items. The badges of all rows stand in one column left of the widest
// size. It follows its group while it shows it.
class AppListExtensionsCellView : public GenericExtensionsCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("NameCell");
    // A count above this shows as the count and a plus sign.
    static constexpr qsizetype LargestShownCount = 99;

    explicit AppListExtensionsCellView(QWidget* parent = nullptr);
    ~AppListExtensionsCellView() override;

    static const std::shared_ptr<ValueTracker>& sizeLabelMaxWidthTracker();

    // Listens to the group while it shows it; a reused cell closes the
    // description of its former group.
    void setGroup(const std::shared_ptr<GenericExtGroup>& group);
    std::shared_ptr<GenericExtGroup> group() const { return m_group.lock(); }
    void updateContent();

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* detailLabel() const { return m_detailLabel; }
    QLabel* totalSizeLabel() const { return m_totalSizeLabel; }
    QLabel* iconImageView() const { return m_iconImageView; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    QLabel* selectedCounterLabel() const { return m_selectedCounterLabel; }
    QLabel* selectedCounterBgImageView() const { return m_selectedCounterBgImageView; }
    QLabel* newestItemsCounterLabel() const { return m_newestItemsCounterLabel; }
    QLabel* newestItemsCounterBgImageView() const { return m_newestItemsCounterBgImageView; }
    // The image each badge shows; empty while it is hidden.
    QString selectedBadgeImageName() const { return m_selectedBadgeImage; }
    QString newestBadgeImageName() const { return m_newestBadgeImage; }
    double badgeTrailingToCell() const { return m_badgeTrailingToCell; }
    bool isGroupNameTrailingToBadgeActive() const { return m_groupNameTrailingToBadge; }

    void onValueTrackerDidChangeValue(double width);

    // A click on the new-items badge hides it and marks the group's items
    // as seen.
    void newImageClick();

    // The button stands beside the name while the pointer is over the row
    // and opens the group's description; it stays while that is open.
    Platform::Button* infoButton() const { return m_infoButton; }
    Platform::Popover* popover() const { return m_popover; }
    bool isPopoverShown() const { return m_popoverIsShown; }
    void infoButtonPressed();
    void hideInfoButton();
    void hidePopover();
    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void prepareForReuse() override;

    // The badge text of a count, and the badge image by the number of
    // digits shown ("…_1digit", "…_2digits", "…_3digits").
    static QString badgeTextForCount(qsizetype count, bool selectedBadge);
    static QString badgeImageForCount(const QString& prefix, qsizetype count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GroupListener;

    void updateProgress(bool busy);
    void showSelectedCounter(qsizetype count, uint64_t selectedSize);
    void showNewestCounter(qsizetype count);
    void showBadge(QLabel& image, QLabel& label, QString& imageName, const QString& prefix, const QString& text,
        const QString& toolTip, qsizetype count);
    void layoutSubviews();

    std::weak_ptr<GenericExtGroup> m_group;
    std::shared_ptr<GroupListener> m_groupListener;
    std::shared_ptr<ValueTrackerListener> m_widthListener;
    void showPopover();

    Platform::Button* m_infoButton = nullptr;
    QPointer<Platform::Popover> m_popover;
    bool m_popoverIsShown = false;
    QLabel* m_iconImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_detailLabel = nullptr;
    QLabel* m_totalSizeLabel = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    QLabel* m_selectedCounterBgImageView = nullptr;
    QLabel* m_selectedCounterLabel = nullptr;
    QLabel* m_newestItemsCounterBgImageView = nullptr;
    QLabel* m_newestItemsCounterLabel = nullptr;
    QString m_selectedBadgeImage;
    QString m_newestBadgeImage;
    // The trailing spaces of the row, in points.
    double m_badgeTrailingToCell = 76;
    double m_badgeTrailingToSizeLabel = 8;
    double m_sizeLabelTrailingToCell = 16;
    bool m_groupNameTrailingToBadge = false;
};
