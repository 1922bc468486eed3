/*
 * Keeps a text with its attributes as ordered, adjoining runs, and measures and draws it through a
 * temporary QTextDocument. Edits go through changeRange, which splits runs at the ends of the
 * range, changes those inside and merges equal neighbours again. Both size() and draw() fill their
 * document with fillDocument, so measured and drawn text share one set of formats. Paragraph
 * settings come from the first character alone, while fonts, colours and the like follow each run.
 */
#include "Platform/UI/AttributedString.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
    : m_text(text)
{
    // Empty text gets no run, which keeps runs of zero length out of the list.
    if (!text.isEmpty())
        m_runs.append({ 0, text.size(), attributes });
}

TextAttributes AttributedString::attributesAt(qsizetype index) const
{
    for (const Run& run : m_runs) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    return {};
}

// Makes the index a boundary between runs: a run of 0 to 10 split at 4 becomes 0 to 4 and 4 to 10.
// An index already on a boundary changes nothing, so no empty run arises.
void AttributedString::splitAt(qsizetype index)
{
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (index > run.start && index < run.start + run.length) {
            Run tail = run;
            tail.start = index;
            tail.length = run.start + run.length - index;
            run.length = index - run.start;
            // The insertion may move the runs, so `run` must not be used after it.
            m_runs.insert(i + 1, tail);
            return;
        }
    }
}

// Restores the rule that adjoining runs differ. The defaulted comparison of two strings looks at
// their runs, so without this the same text and attributes could compare unequal after different
// edits.
void AttributedString::mergeNeighbours()
{
    for (qsizetype i = 1; i < m_runs.size();) {
        if (m_runs[i - 1].attributes == m_runs[i].attributes) {
            // The index stays put, since the grown run may also equal the one that follows.
            m_runs[i - 1].length += m_runs[i].length;
            m_runs.removeAt(i);
        } else {
            ++i;
        }
    }
}

template <class Change> void AttributedString::changeRange(qsizetype start, qsizetype length, Change&& change)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), start, m_text.size());
    if (start == end)
        return;
    splitAt(start);
    splitAt(end);
    // After the two splits a run lies either wholly inside the range or wholly outside it, so this
    // test misses no part.
    for (Run& run : m_runs) {
        if (run.start >= start && run.start + run.length <= end)
            change(run.attributes);
    }
    mergeNeighbours();
}

void AttributedString::addAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length)
{
    changeRange(start, length, [&](TextAttributes& run) { run = run.mergedWith(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length)
{
    changeRange(start, length, [&](TextAttributes& run) { run = attributes; });
}

// Both values start at 0 and so are never negative: offsets of 3 and -2 give a raise of 3 and a
// lowering of 2.
std::pair<double, double> AttributedString::baselineOffsetRange() const
{
    double raise = 0;
    double lower = 0;
    for (const Run& run : m_runs) {
        const double offset = double(run.attributes.baselineOffset.value_or(0.0f));
        raise = std::max(raise, offset);
        lower = std::max(lower, -offset);
    }
    return { raise, lower };
}

ParagraphStyle AttributedString::paragraphStyle() const
{
    const TextAttributes first = attributesAt(0);
    return first.paragraphStyle.value_or(ParagraphStyle::defaultParagraphStyle());
}

void AttributedString::fillDocument(QTextDocument& document) const
{
    document.clear();
    // The document's default margin would otherwise be counted in the measured size.
    document.setDocumentMargin(0);
    const TextAttributes first = attributesAt(0);
    if (first.font)
        document.setDefaultFont(*first.font);
    QTextCursor cursor(&document);
    const ParagraphStyle paragraph = paragraphStyle();
    QTextBlockFormat block;
    block.setAlignment(paragraph.qtAlignment());
    block.setLeftMargin(paragraph.headIndent);
    // Qt counts the text indent from the left margin, so a head indent of 20 with a first line at
    // 0 needs -20.
    block.setTextIndent(paragraph.firstLineHeadIndent - paragraph.headIndent);
    if (paragraph.tailIndent < 0)
        block.setRightMargin(-paragraph.tailIndent);
    if (paragraph.lineSpacing > 0)
        block.setLineHeight(paragraph.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    for (const Run& run : m_runs) {
        // Line feeds become paragraphs of the document.
        const QStringList lines = m_text.mid(run.start, run.length).split(QLatin1Char('\n'));
        const QTextCharFormat format = run.attributes.toCharFormat();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The first piece continues the current paragraph, because a run may begin in the
            // middle of a line; only the later pieces follow a line feed.
            if (i > 0)
                cursor.insertBlock(block, format);
            cursor.insertText(lines[i], format);
        }
    }
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(paragraph.wraps() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Must come after the general choice of wrap mode, which it overrides.
    if (paragraph.lineBreakMode == LineBreakMode::CharWrapping)
        option.setWrapMode(QTextOption::WrapAnywhere);
    option.setAlignment(paragraph.qtAlignment());
    document.setDefaultTextOption(option);
}

QSizeF AttributedString::size(double width) const
{
    if (m_text.isEmpty())
        return { 0, 0 };
    // Measured without the paragraph's indents: callers add them.
    AttributedString plain = *this;
    // Works on a copy, so the string's own indents stay as they are.
    for (Run& run : plain.m_runs) {
        if (run.attributes.paragraphStyle) {
            run.attributes.paragraphStyle->headIndent = 0;
            run.attributes.paragraphStyle->firstLineHeadIndent = 0;
            run.attributes.paragraphStyle->tailIndent = 0;
        }
    }
    QTextDocument document;
    plain.fillDocument(document);
    const bool limited = width > 0 && width < std::numeric_limits<float>::max() && plain.paragraphStyle().wraps();
    if (limited)
        document.setTextWidth(width);
    // The ideal width is that of the widest line, so short text reports less than the width it was
    // offered.
    const double usedWidth = limited ? std::min(document.idealWidth(), width) : document.idealWidth();
    // The Mac's typesetter makes room for a raised or lowered baseline in
    // the line; Qt's layout only moves the glyphs.
    const auto [raise, lower] = baselineOffsetRange();
    // A layout 14.5 high with a raise of 3 and a lowering of 2 needs 19.5, reported as 20.
    const double usedHeight = document.documentLayout()->documentSize().height() + raise + lower;
    // Coordinates drift by tiny fractions; a width of 37.0000001 is 37.
    auto ceilPoints = [](double value) { return std::ceil(value - 1e-6); };
    return { ceilPoints(usedWidth), ceilPoints(usedHeight) };
}

void AttributedString::draw(QPainter& painter, const QRectF& rect) const
{
    if (m_text.isEmpty() || rect.isEmpty())
        return;
    const ParagraphStyle paragraph = paragraphStyle();
    AttributedString shown = *this;
    // The indents come off here because size() leaves them out: 200 wide with a head indent of 20
    // and a tail indent of -10 leaves 170 for the text.
    const double available = rect.width() - paragraph.headIndent - std::max(0.0, -paragraph.tailIndent);
    if (!paragraph.wraps() && paragraph.elideMode() != Qt::ElideNone && !m_text.contains(QLatin1Char('\n'))) {
        const TextAttributes first = attributesAt(0);
        const QFontMetricsF metrics(first.font.value_or(QFont()));
        if (size().width() > available) {
            const QString elided = metrics.elidedText(m_text, paragraph.elideMode(), std::max(0.0, available));
            // The shortened text is one run, carrying the first character's attributes throughout.
            shown = AttributedString(elided, first);
        }
    }
    QTextDocument document;
    shown.fillDocument(document);
    // Alignment needs a width to work against, even when lines do not wrap.
    document.setTextWidth(rect.width());
    painter.save();
    // Set before the translation, since the rectangle is in the caller's coordinates; intersecting
    // keeps the caller's own clip in force.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The room a raised baseline takes lies above the line, as the Mac
    // lays it out (see size()).
    painter.translate(rect.topLeft() + QPointF(0, baselineOffsetRange().first));
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own is black, as on the Mac.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace Platform
