/*
 * Keeps a text in two places: m_text, which is measured for the size hints, and the document of
 * the child view, which is displayed. A new text fills the document, forgets the recorded width
 * and runs layout(), which records the current width for a wrapping text and fits the child to the
 * container. Resizing enters the same layout pass, and so do later edits of the document once
 * awakeFromNib() has connected it. Link clicks go from the child through clickedOnLink() to the
 * delegate, then to the URL opener if unhandled.
 */
#include "Views/Controls/TQTextViewContainer.h"

#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/UneditableTextView.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <limits>

TQTextViewContainer::TQTextViewContainer(QWidget* parent)
    : QWidget(parent)
    , m_textView(new UneditableTextView)
{
    // A placeholder size: until awakeFromNib() adopts the view, sizeTextViewToContainer() returns
    // early.
    m_textView->resize(1, 1);
}

TQTextViewContainer::~TQTextViewContainer()
{
    if (m_textView)
        m_textView->disconnect(this);
    // Before awakeFromNib() the view has no parent, so nothing else would delete it; afterwards Qt
    // deletes it as a child.
    if (m_textView && !m_textView->parent())
        delete m_textView;
}

void TQTextViewContainer::awakeFromNib()
{
    // A second run would connect the signals again, and one click would then open its link twice.
    if (m_awake)
        return;
    m_awake = true;
    m_textView->setParent(this);
    m_textView->move(0, 0);
    connect(m_textView, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (!clickedOnLink(url))
            Platform::URLOpener::shared()->openURL(url);
    });
    connect(m_textView->document(), &QTextDocument::contentsChanged, this, &TQTextViewContainer::textDidChange);
    m_textView->show();
    sizeTextViewToContainer();
}

void TQTextViewContainer::setText(const Platform::AttributedString& text)
{
    m_usePreferredMaxLayoutWidth = false;
    if (!text.isEmpty()) {
        // The paragraph style at the first character decides for the whole text; an empty text
        // counts as not wrapping.
        const std::optional<Platform::ParagraphStyle> paragraph = text.attributesAt(0).paragraphStyle;
        m_usePreferredMaxLayoutWidth = paragraph && paragraph->wraps();
    }
    m_text = text;
    {
        // Filling changes the document, which would call textDidChange() in the middle of the
        // work; blocked, it runs once, below, on the finished text.
        const QSignalBlocker quiet(m_textView->document());
        TQTextViewContainerSizeCalculator::fillDocument(*m_textView->document(), text);
    }
    textDidChange();
}

void TQTextViewContainer::textDidChange()
{
    // An empty width never equals the current one, so the layout() below records it anew for a
    // wrapping text.
    m_preferredMaxLayoutWidth.reset();
    updateGeometry();
    layout();
}

void TQTextViewContainer::layout()
{
    // Acting only on a changed width keeps the repeated layout from going on for ever. Going from
    // 200 to 150, the first pass records 150 and asks for new geometry; the next finds 150
    // recorded and only resizes the child.
    if (m_usePreferredMaxLayoutWidth && m_preferredMaxLayoutWidth != double(width())) {
        m_preferredMaxLayoutWidth = double(width());
        sizeTextViewToContainer();
        // The new width gives a new size: the layout asks again.
        updateGeometry();
        return;
    }
    sizeTextViewToContainer();
}

void TQTextViewContainer::sizeTextViewToContainer()
{
    if (!m_awake)
        return;
    m_textView->resize(size());
    m_textView->update();
}

QSizeF TQTextViewContainer::sizeForWidth(double width) const
{
    return m_sizeCalculator.sizeOfText(m_text, width);
}

QSizeF TQTextViewContainer::intrinsicContentSize() const
{
    // With no width recorded, the greatest float stands for no limit, which the calculator
    // recognises.
    return sizeForWidth(m_preferredMaxLayoutWidth.value_or(double(std::numeric_limits<float>::max())));
}

QSize TQTextViewContainer::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize TQTextViewContainer::minimumSizeHint() const
{
    // The zero width lets a parent layout make the container narrower than its text, while the
    // height is still demanded.
    return { 0, sizeHint().height() };
}

bool TQTextViewContainer::clickedOnLink(const QVariant& link)
{
    return m_delegate ? m_delegate->onTQTextViewContainer(*this, link) : false;
}

void TQTextViewContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout();
}

void TQTextViewContainer::paintEvent(QPaintEvent* event)
{
    const std::optional<Platform::Color> color = bgColor();
    if (!color || !color->isValid())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(event->rect(), color->toBrush());
}
