/*
 * Measures text by laying it out in a private QTextDocument that is refilled on each call. The
 * static fillDocument() is also what the container uses for its visible document, so both get the
 * same margins and the measured size matches the display.
 */
#include "Views/Controls/TQTextViewContainerSizeCalculator.h"

#include "Views/Controls/UneditableTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <cmath>
#include <limits>

TQTextViewContainerSizeCalculator::TQTextViewContainerSizeCalculator()
    : m_storage(std::make_unique<QTextDocument>())
{
}

TQTextViewContainerSizeCalculator::~TQTextViewContainerSizeCalculator() = default;

void TQTextViewContainerSizeCalculator::fillDocument(QTextDocument& document, const Platform::AttributedString& text)
{
    text.fillDocument(document);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // Must precede the side margins, since setMargin() sets all four sides and would overwrite
    // them.
    frame.setMargin(0);
    frame.setLeftMargin(UneditableTextView::LineFragmentPadding);
    frame.setRightMargin(UneditableTextView::LineFragmentPadding);
    document.rootFrame()->setFrameFormat(frame);
}

QSizeF TQTextViewContainerSizeCalculator::sizeOfText(const Platform::AttributedString& text, double width)
{
    fillDocument(*m_storage, text);
    // Zero, negative and greatest-float widths all become -1, which tells QTextDocument not to
    // wrap at any width.
    const bool limited = width > 0 && width < double(std::numeric_limits<float>::max());
    m_storage->setTextWidth(limited ? width : -1);
    // Without a limit the used width is the longest line's.
    const double used = limited ? std::min(width, m_storage->idealWidth()) : m_storage->idealWidth();
    // An empty document still has one blank line with a height, so an empty text is given zero
    // explicitly.
    const double height = text.isEmpty() ? 0 : m_storage->documentLayout()->documentSize().height();
    // Layout coordinates drift by tiny fractions; 37.0000001 is 37.
    auto ceilPoints = [](double value) { return std::ceil(value - 1e-6); };
    // With a limit of 200 and an ideal width of 120.4, the width returned is 121.
    return { text.isEmpty() ? 0 : ceilPoints(used), ceilPoints(height) };
}
