#include "Views/Details/DragAndDropHintViewController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/ScanResultsBottomHintLocalizable.h"

#include <QLabel>
#include <QPainter>

namespace {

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
{
    m_conjunctionLabel->setText(ScanResultsBottomHintLocalizable::hintsConjunction());
    m_secondRowLabel->setTextFormat(Qt::PlainText);
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        DragAndDropSessionState::ChangedNotificationName(), [this](const Platform::Notification&) { updateHint(); });
    updateHint();
}

DragAndDropHintViewController::~DragAndDropHintViewController()
{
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
    m_dragAndDropLabel->setObjectName(identifier);
    m_dragAndDropLabel->setAccessibleName(identifier);

    AppDelegate* delegate = AppDelegate::shared();
    m_droppedAppNames = delegate ? delegate->dragAndDropManager().currentSelectedAppNames() : QStringList();
    if (hasSomeContentToShow()) {
        m_firstRowLabel->setText(ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(
            m_droppedAppNames.size()));
        m_secondRowLabel->setText(m_droppedAppNames.join(QStringLiteral(", ")));
    }
    showProcessing(hasSomeContentToShow());
}

void DragAndDropHintViewController::showProcessing(bool processing)
{
    for (QLabel* label : { m_selectApplicationLabel, m_conjunctionLabel, m_dragAndDropLabel })
        label->setVisible(!processing);
    m_firstRowLabel->setVisible(processing);
    m_secondRowLabel->setVisible(processing);
}

void DragAndDropHintViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int lineHeight = 22;
    const int top = (height() - 3 * lineHeight) / 2;
    m_selectApplicationLabel->setGeometry(20, top, width() - 40, lineHeight);
    m_conjunctionLabel->setGeometry(20, top + lineHeight, width() - 40, lineHeight);
    m_dragAndDropLabel->setGeometry(20, top + 2 * lineHeight, width() - 40, lineHeight);
    const int processingTop = (height() - 2 * lineHeight) / 2;
    m_firstRowLabel->setGeometry(20, processingTop, width() - 40, lineHeight);
    m_secondRowLabel->setGeometry(20, processingTop + lineHeight, width() - 40, lineHeight);
}

void DragAndDropHintViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), MainWindowStyle::dragAndDropHintBackgroundColor());
    painter.fillRect(QRect(24, 0, width() - 48, 1), MainWindowStyle::appInfoBarBottomSeparatorColor());
}
