/*
 * Stacks a title over a scan-results summary and keeps the two centred as the pane resizes. The
 * summary sits in a plain container widget and is given the container's rectangle again after each
 * resize. The controller set here supplies the summary's delegate and gates the refreshes, so
 * updateContent() has no effect until one is set.
 */
#include "Views/Details/DependenciesScanResultsViewController.h"

#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/ScanResultsLocalizable.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kTitleHeight = 34;
constexpr int kTitleGap = 18;

} // namespace

DependenciesScanResultsViewController::DependenciesScanResultsViewController(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
    , m_scanResultsTableContainer(new QWidget(this))
    , m_scanResultsTableController(ScanResultInfoViewController::create(m_scanResultsTableContainer))
{
    m_titleLabel->setText(ScanResultsLocalizable::title());
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans-Semibold"), 20));
    QPalette text = m_titleLabel->palette();
    text.setColor(QPalette::WindowText, MainWindowStyle::commonTextColor());
    m_titleLabel->setPalette(text);
    m_scanResultsTableController->setGeometry(m_scanResultsTableContainer->rect());
    // No controller is set yet, so this call does nothing, and setController() makes no such call
    // itself.
    updateContent();
}

void DependenciesScanResultsViewController::setController(ApplicationsVC* controller)
{
    m_controller = controller;
    // The list is looked up once, here; a null controller clears the delegate.
    m_scanResultsTableController->setDelegate(controller ? controller->appsListVC() : nullptr);
}

void DependenciesScanResultsViewController::updateContent()
{
    // The weak pointer turns null when the controller is destroyed, which ends the refreshes.
    if (m_controller)
        m_scanResultsTableController->updateContent();
}

QWidget* DependenciesScanResultsViewController::scanResultViewForOverlay() const
{
    return m_scanResultsTableController->background();
}

bool DependenciesScanResultsViewController::pointingHandCursorEnabled() const
{
    return m_scanResultsTableController->pointingHandCursorEnabled();
}

void DependenciesScanResultsViewController::setPointingHandCursorEnabled(bool enabled)
{
    m_scanResultsTableController->setPointingHandCursorEnabled(enabled);
}

void DependenciesScanResultsViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int summaryWidth = ScanResultInfoViewController::contentWidth();
    const int summaryHeight = int(ScanResultInfoViewController::contentHeight());
    const int blockHeight = kTitleHeight + kTitleGap + summaryHeight;
    // Centres title, gap and summary as one block, at least 12 from the top. A summary 300 high
    // makes a block of 34 + 18 + 300 = 352, so a pane 600 high gives 124, and one 360 high gives
    // 12 instead of 4.
    const int top = qMax(12, (height() - blockHeight) / 2);
    m_titleLabel->setGeometry(0, top, width(), kTitleHeight);
    m_scanResultsTableContainer->setGeometry(
        (width() - summaryWidth) / 2, top + kTitleHeight + kTitleGap, summaryWidth, summaryHeight);
    m_scanResultsTableController->setGeometry(m_scanResultsTableContainer->rect());
}

void DependenciesScanResultsViewController::paintEvent(QPaintEvent*)
{
    // The background with its stroke along the top edge.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 1), MainWindowStyle::bottomBarSeparatorColor());
}

ApplicationsVC* DependenciesScanResultsViewController::controller() const
{
    return m_controller;
}
