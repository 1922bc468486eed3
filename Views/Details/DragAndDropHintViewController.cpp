/*
 * Switches a strip between two sets of labels: a three-line invitation and a two-line notice
 * naming the applications being searched for. updateHint() makes that choice, reading its sources
 * afresh; it runs at construction, on each setScanningState() and on notifications about
 * drag-and-drop and the disk-image selection. The arrow follows the scanning state through
 * updateArrow(), which starts or stops the bounce, while layoutArrow() adds the current bounce
 * offset to the resting position.
 */
#include "Views/Details/DragAndDropHintViewController.h"

#include "Core/BouncingArrow.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Main/AnimationManager.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/ScanResultsBottomHintLocalizable.h"

#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace {

// Where the still arrow's left edge may lie at the least: its bounce to the
// left stays inside the strip.
constexpr int kArrowMinimumLeft = 8 - int(DragAndDropHintViewController::kBounceDistance);
// The gap between the arrow's point and the text it points from.
constexpr int kArrowGap = 10;

QLabel* hintLabel(QWidget* parent, const QString& font, qreal points, const QColor& color)
{
    QLabel* label = MainWindowStyle::labelWithFont(parent, font, points, color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DragAndDropHintViewController::DragAndDropHintViewController(QWidget* parent)
    : QWidget(parent)
    , m_selectApplicationLabel(hintLabel(this, QStringLiteral("OpenSans"), 14, MainWindowStyle::commonTextColor()))
    , m_conjunctionLabel(hintLabel(this, QStringLiteral("OpenSans"), 12, MainWindowStyle::secondaryTextColor()))
    , m_dragAndDropLabel(hintLabel(this, QStringLiteral("OpenSans"), 14, MainWindowStyle::commonTextColor()))
    , m_firstRowLabel(hintLabel(this, QStringLiteral("OpenSans"), 14, MainWindowStyle::commonTextColor()))
    , m_secondRowLabel(hintLabel(this, QStringLiteral("OpenSans-Semibold"), 14, MainWindowStyle::commonTextColor()))
    , m_hintArrow(new QLabel(this))
{
    m_hintArrow->setObjectName(QStringLiteral("hintArrow"));
    m_hintArrow->setPixmap(MainWindowStyle::imageNamed(
        QStringLiteral("search_hint_arrow"), QSize(kArrowWidth, kArrowHeight), qMax<qreal>(2.0, devicePixelRatioF())));
    m_hintArrow->hide();
    m_conjunctionLabel->setText(ScanResultsBottomHintLocalizable::hintsConjunction());
    // Application names are shown literally, so characters that look like markup are not read as
    // rich text.
    m_secondRowLabel->setTextFormat(Qt::PlainText);
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        DragAndDropSessionState::ChangedNotificationName(), [this](const Platform::Notification&) { updateHint(); });
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        AutoSelectByDmgManager::ChangedNotificationName(), [this](const Platform::Notification&) { updateHint(); });
    updateHint();
}

DragAndDropHintViewController::~DragAndDropHintViewController()
{
    // The observer blocks capture this, so they are removed before the object goes away.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void DragAndDropHintViewController::setScanningState(ScanningState state)
{
    m_scanningState = state;
    updateHint();
}

void DragAndDropHintViewController::updateHint()
{
    const bool scanning = m_scanningState == ScanningState::InProgress;
    m_selectApplicationLabel->setText(scanning ? ScanResultsBottomHintLocalizable::waitForSelectApplication()
                                               : ScanResultsBottomHintLocalizable::selectApplication());
    m_dragAndDropLabel->setText(ScanResultsBottomHintLocalizable::dragAndDropApplication());
    const QString identifier
        = scanning ? QStringLiteral("uaid:ScanningLabel") : QStringLiteral("uaid:ScanCompletedLabel");
    // The text is the same in both phases; the name tells them apart, so a lookup by name must use
    // the one for the current phase.
    m_dragAndDropLabel->setObjectName(identifier);
    m_dragAndDropLabel->setAccessibleName(identifier);
    // The invitation's text is set before this because the arrow's position is measured from it,
    // and showProcessing() comes later because it reads m_arrowWanted.
    updateArrow(scanning);

    AppDelegate* delegate = AppDelegate::shared();
    // Without an application delegate the list is empty, which counts as nothing dropped.
    m_droppedAppNames = delegate ? delegate->dragAndDropManager().currentSelectedAppNames() : QStringList();
    m_hasSomeContentToShow = !m_droppedAppNames.isEmpty();
    if (m_hasSomeContentToShow) {
        m_firstRowLabel->setText(ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(
            m_droppedAppNames.size()));
        m_secondRowLabel->setText(m_droppedAppNames.join(QStringLiteral(", ")));
    }
    // The application a downloaded disk image names is the one the user
    // waits for: it takes the place of the dropped ones.
    if (const std::optional<QString> awaited = AutoSelectByDmgManager::shared().appNameForDisplay()) {
        // m_droppedAppNames stays as it was, so droppedAppNames() can list other applications than
        // the labels name.
        m_hasSomeContentToShow = true;
        m_firstRowLabel->setText(
            ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(1));
        m_secondRowLabel->setText(*awaited);
    }
    showProcessing(m_hasSomeContentToShow);
}

void DragAndDropHintViewController::showProcessing(bool processing)
{
    for (QLabel* label : { m_selectApplicationLabel, m_conjunctionLabel, m_dragAndDropLabel })
        label->setVisible(!processing);
    // The notice hides the arrow but leaves m_arrowWanted set, so the arrow returns with the
    // invitation. A running bounce goes on unseen meanwhile.
    m_hintArrow->setVisible(m_arrowWanted && !processing);
    m_firstRowLabel->setVisible(processing);
    m_secondRowLabel->setVisible(processing);
}

// The arrow shows once the results are; the first time it comes in view it
// bounces, for as long as it stays, and never again in any later run.
void DragAndDropHintViewController::updateArrow(bool scanning)
{
    // Stores the new value and hands back the old one, so the branches below act only on a change.
    // Repeated updates in the same state neither restart nor stop the bounce.
    const bool wasWanted = std::exchange(m_arrowWanted, !scanning);
    if (m_arrowWanted && !wasWanted
        && UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(BouncingArrow::ScanResults)) {
        startBouncing();
        // Cleared as soon as the bounce starts, so one that is cut short still counts as shown.
        UserDefaultsSettings::setArrowType(BouncingArrow::ScanResults, false);
    } else if (!m_arrowWanted && wasWanted) {
        stopBouncing();
    }
    // Needed without a change too, since the invitation's text may have a new width.
    layoutArrow();
}

void DragAndDropHintViewController::startBouncing()
{
    // Ends an earlier run first, so that two animations do not both write the offset.
    stopBouncing();
    QPointer<DragAndDropHintViewController> self(this);
    m_arrowAnimation = AnimationManager::bouncingAlongXAxisFrom(
        0, kBounceDistance, false,
        [self](double offset) {
            if (!self)
                return;
            self->m_arrowOffset = offset;
            self->layoutArrow();
        },
        this);
    m_arrowAnimation->setObjectName(QStringLiteral("Jumping"));
    m_arrowAnimation->start();
}

void DragAndDropHintViewController::stopBouncing()
{
    if (m_arrowAnimation) {
        m_arrowAnimation->stop();
        m_arrowAnimation->deleteLater();
        // deleteLater() keeps the object until the event loop runs, so the pointer is cleared here
        // to make arrowAnimation() null at once.
        m_arrowAnimation = nullptr;
    }
    // Brings the arrow back to rest wherever the bounce was interrupted.
    m_arrowOffset = 0;
    layoutArrow();
}

void DragAndDropHintViewController::layoutArrow()
{
    // Left of the invitation's text, at the height of its first line.
    const QRect line = m_selectApplicationLabel->geometry();
    const int textWidth = m_selectApplicationLabel->fontMetrics().horizontalAdvance(m_selectApplicationLabel->text());
    // The label is wider than its centred text, so the text's edge is worked out: a label at 20,
    // 360 wide, with 200 of text gives 20 + 80 = 100.
    const int textLeft = line.left() + qMax(0, (line.width() - textWidth) / 2);
    // The least left edge is 8 + 50 = 58, so a full bounce to the left ends at 8. Text starting at
    // 200 puts the arrow at 200 - 10 - 36 = 154; text at 100 would give 54, which is raised to 58.
    const int left = qMax(kArrowMinimumLeft, textLeft - kArrowGap - kArrowWidth);
    m_hintArrow->setGeometry(
        left + qRound(m_arrowOffset), line.center().y() - kArrowHeight / 2 + 1, kArrowWidth, kArrowHeight);
}

void DragAndDropHintViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Taken out of the pane, the arrow stops; when the hint comes back it
    // shows still. A minimised window changes nothing.
    if (event->spontaneous())
        return;
    // Showing the strip again does not bring the arrow back by itself; the next updateHint() with
    // completed results does. That counts as a new change, but an arrow that has bounced before
    // has used up its setting and stays still.
    m_arrowWanted = false;
    m_hintArrow->hide();
    stopBouncing();
}

void DragAndDropHintViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int lineHeight = 22;
    // At the height of 102 the three lines start at (102 - 66) / 2 = 18, and the two-line notice
    // below starts at (102 - 44) / 2 = 29.
    const int top = (height() - 3 * lineHeight) / 2;
    m_selectApplicationLabel->setGeometry(20, top, width() - 40, lineHeight);
    m_conjunctionLabel->setGeometry(20, top + lineHeight, width() - 40, lineHeight);
    m_dragAndDropLabel->setGeometry(20, top + 2 * lineHeight, width() - 40, lineHeight);
    const int processingTop = (height() - 2 * lineHeight) / 2;
    m_firstRowLabel->setGeometry(20, processingTop, width() - 40, lineHeight);
    m_secondRowLabel->setGeometry(20, processingTop + lineHeight, width() - 40, lineHeight);
    // Comes after the labels are placed, because the arrow takes its position from the invitation
    // label.
    layoutArrow();
}

void DragAndDropHintViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), MainWindowStyle::dragAndDropHintBackgroundColor());
    // The line stops 24 short of both sides: a width of 400 draws it from 24 to 376.
    painter.fillRect(QRect(24, 0, width() - 48, 1), MainWindowStyle::appInfoBarBottomSeparatorColor());
}
