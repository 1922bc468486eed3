/*
 * Shows one group's summary as a tile: an icon, two key and value lines and, right of a dashed
 * line, the size with its spinner. updateView copies m_displayData into the controls and then lays
 * them out by hand, as does each resize. After each layout the delegate is told; it can read
 * valuesMinX and push the value column further right with setValuesMinX. A left click released on
 * the tile goes to the same delegate.
 */
#include "Views/Details/SummaryScanInfoForGroupVC.h"

#include "Views/Details/DashedLeftBorderView.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Main/MainWindowStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kIconSize = 60;
constexpr int kIconX = 14;
// The keys start at 14 + 60 + 18 = 92.
constexpr int kKeysX = kIconX + kIconSize + 18;
constexpr int kColumnGap = 14;
constexpr int kSizeAreaX = 318;
constexpr int kLineHeight = 26;

QLabel* makeLabel(QWidget* parent, const QString& font, qreal points, const QString& color)
{
    QLabel* label = MainWindowStyle::labelWithFont(parent, font, points, MainWindowStyle::colorWithHexString(color));
    // Presses and releases over the text pass through to the tile, whose mouseReleaseEvent reports
    // the click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

int textWidth(const QLabel* label)
{
    return label->fontMetrics().horizontalAdvance(label->text());
}

} // namespace

SummaryScanInfoForGroupVC::SummaryScanInfoForGroupVC(QWidget* parent)
    : SummaryScanInfoForGroupView(parent)
    , m_sizeProgressIndicator(new SpinningProgressIndicator(this, 16))
    , m_sizeLabel(makeLabel(this, QStringLiteral("OpenSans-Semibold"), 20, QStringLiteral("5e73a3")))
    , m_secondValueLabel(makeLabel(this, QStringLiteral("OpenSans-Semibold"), 16, QStringLiteral("626262")))
    , m_secondKeyLabel(makeLabel(this, QStringLiteral("OpenSans"), 16, QStringLiteral("626262")))
    , m_firstValueLabel(makeLabel(this, QStringLiteral("OpenSans-Semibold"), 16, QStringLiteral("626262")))
    , m_firstKeyLabel(makeLabel(this, QStringLiteral("OpenSans-Semibold"), 16, QStringLiteral("5e73a3")))
    , m_icon(new QLabel(this))
    , m_sizeSeparator(new DashedLeftBorderView(this))
{
    // The indicator takes ownership of the effect.
    auto* faded = new QGraphicsOpacityEffect(m_sizeProgressIndicator);
    faded->setOpacity(0.5);
    m_sizeProgressIndicator->setGraphicsEffect(faded);
    m_sizeProgressIndicator->startAnimation();
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sizeLabel->setAlignment(Qt::AlignCenter);
    resize(480, int(tileHeight()));
    updateView();
}

void SummaryScanInfoForGroupVC::updateView()
{
    if (m_displayData.firstKeyValuePair) {
        m_firstKeyLabel->setText(m_displayData.firstKeyValuePair->first);
        m_firstValueLabel->setText(m_displayData.firstKeyValuePair->second);
    }
    if (m_displayData.secondKeyValuePair) {
        m_secondKeyLabel->setText(m_displayData.secondKeyValuePair->first + QLatin1Char(':'));
        m_secondValueLabel->setText(m_displayData.secondKeyValuePair->second);
    }
    m_icon->setPixmap(m_displayData.image);
    m_sizeLabel->setText(m_displayData.size);
    // Set before the layout, which reserves room for the spinner only when it is shown.
    m_sizeProgressIndicator->setVisible(!m_displayData.progressIndicatorHidden);
    layoutControls();
}

void SummaryScanInfoForGroupVC::categoryClick()
{
    if (m_delegate)
        m_delegate->onSummaryClicked(this);
}

// The position given by the last layout, so it is current only after layoutControls has run for
// the present texts.
qreal SummaryScanInfoForGroupVC::valuesMinX() const
{
    return m_firstValueLabel->geometry().left();
}

void SummaryScanInfoForGroupVC::setValuesMinX(qreal x)
{
    // The minimum only grows: after 150, a call with 140 changes nothing. This also ends the
    // exchange when a delegate answers a layout with the value already in force, since
    // layoutControls would otherwise call it again without end.
    if (x <= m_valuesMinXConstant)
        return;
    m_valuesMinXConstant = x;
    layoutControls();
}

void SummaryScanInfoForGroupVC::resizeEvent(QResizeEvent* event)
{
    SummaryScanInfoForGroupView::resizeEvent(event);
    layoutControls();
}

void SummaryScanInfoForGroupVC::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the tile cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        categoryClick();
    // Runs after the delegate has heard of the click, so the tile must still exist when
    // onSummaryClicked returns.
    SummaryScanInfoForGroupView::mouseReleaseEvent(event);
}

void SummaryScanInfoForGroupVC::layoutControls()
{
    const int h = height();
    // Centres two lines of 26 with a gap of 6 between them: in a height of 100 the first starts at
    // 21.
    const int top = (h - 2 * kLineHeight - 6) / 2;
    m_icon->setGeometry(kIconX, (h - kIconSize) / 2, kIconSize, kIconSize);
    const int keysWidth = qMax(textWidth(m_firstKeyLabel), textWidth(m_secondKeyLabel));
    // Both values share one column, placed after the wider key. A key 100 wide puts it at 92 + 100
    // + 14 = 206, unless m_valuesMinXConstant asks for more.
    const int valuesX = qMax(kKeysX + keysWidth + kColumnGap, int(m_valuesMinXConstant));
    m_firstKeyLabel->setGeometry(kKeysX, top, valuesX - kKeysX, kLineHeight);
    m_secondKeyLabel->setGeometry(kKeysX, top + kLineHeight + 6, valuesX - kKeysX, kLineHeight);
    m_firstValueLabel->setGeometry(valuesX, top, kSizeAreaX - valuesX - 8, kLineHeight);
    m_secondValueLabel->setGeometry(valuesX, top + kLineHeight + 6, kSizeAreaX - valuesX - 8, kLineHeight);
    m_sizeSeparator->setGeometry(kSizeAreaX, 0, 1, h);
    const int sizeAreaWidth = width() - kSizeAreaX;
    const int spinner = m_sizeProgressIndicator->width();
    // Capped to leave room for the spinner and margins, whether or not the spinner shows: a tile
    // 480 wide has a size area of 162 and a cap of 162 - 16 - 24 = 122.
    const int sizeWidth = qMin(textWidth(m_sizeLabel) + 4, sizeAreaWidth - spinner - 24);
    // isVisibleTo answers for the tile as if it were shown, so a layout made before the tile
    // appears still counts the spinner. With a size 84 wide the group is 84 + 16 + 8 = 108,
    // starting at 318 + 27 = 345.
    const int groupWidth = sizeWidth + (m_sizeProgressIndicator->isVisibleTo(this) ? spinner + 8 : 0);
    const int sizeX = kSizeAreaX + (sizeAreaWidth - groupWidth) / 2;
    m_sizeLabel->setGeometry(sizeX, (h - 32) / 2, sizeWidth, 32);
    m_sizeProgressIndicator->move(sizeX + sizeWidth + 8, (h - spinner) / 2);
    // Told last, when all positions are final; a delegate that raises the minimum from here starts
    // a nested layout.
    if (m_delegate)
        m_delegate->onSummaryDidLayout(this);
}
