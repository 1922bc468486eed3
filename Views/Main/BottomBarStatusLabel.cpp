/*
 * Draws styled runs of text on one line against the right edge. New runs replace the old ones, set
 * the tooltip to the uncut text and ask for a repaint. Painting and the query for the displayed
 * text both go through the same fitting step at the current width, so they agree on where the text
 * is cut.
 */
#include "Views/Main/BottomBarStatusLabel.h"

#include "Views/Main/MainWindowStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QChar kEllipsis(0x2026);
const QColor kBoldColor(0x2a, 0x59, 0x8b);

} // namespace

BottomBarStatusLabel::BottomBarStatusLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BottomBarStatusLabel::setRuns(QList<Run> runs)
{
    m_runs = std::move(runs);
    setToolTip(text());
    update();
}

QString BottomBarStatusLabel::text() const
{
    QString whole;
    for (const Run& run : m_runs)
        whole += run.text;
    return whole;
}

QFont BottomBarStatusLabel::fontFor(bool bold) const
{
    return MainWindowStyle::fontWithName(
        bold ? QStringLiteral("HelveticaNeue-Medium") : QStringLiteral("HelveticaNeue-Light"), 18);
}

QList<BottomBarStatusLabel::Run> BottomBarStatusLabel::fittedRuns(int width) const
{
    QList<Run> fitted;
    int used = 0;
    for (const Run& run : m_runs) {
        // Bold and light runs have different fonts, so each is measured with its own metrics.
        const QFontMetrics metrics(fontFor(run.bold));
        const int runWidth = metrics.horizontalAdvance(run.text);
        if (used + runWidth <= width) {
            fitted.append(run);
            used += runWidth;
            continue;
        }
        // The first run that does not fit is cut, and nothing follows it.
        QString cut = run.text;
        // With a width of 100 and 80 already used, a run 40 wide loses characters from its end
        // until the rest plus the ellipsis takes at most 20. If even the ellipsis is too wide, the
        // loop stops at empty text and the ellipsis is still added.
        while (!cut.isEmpty() && used + metrics.horizontalAdvance(cut + kEllipsis) > width)
            cut.chop(1);
        fitted.append({ cut + kEllipsis, run.bold });
        break;
    }
    return fitted;
}

QString BottomBarStatusLabel::displayedText() const
{
    QString shown;
    for (const Run& run : fittedRuns(width()))
        shown += run.text;
    return shown;
}

void BottomBarStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QList<Run> runs = fittedRuns(width());
    int total = 0;
    for (const Run& run : runs)
        total += QFontMetrics(fontFor(run.bold)).horizontalAdvance(run.text);
    // Starting at the width less the total makes the last run end at the right edge.
    int x = width() - total;
    for (const Run& run : runs) {
        const QFont font = fontFor(run.bold);
        painter.setFont(font);
        painter.setPen(run.bold ? kBoldColor : MainWindowStyle::commonTextColor());
        const QFontMetrics metrics(font);
        // Centres the span from ascent to descent: height 30, ascent 18 and descent 5 give a
        // baseline of 21, so the text reaches from 3 to 26.
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(x, baseline, run.text);
        x += metrics.horizontalAdvance(run.text);
    }
}
