/*
 * Collects text attributes per tag and applies them to rendered markup. The setters funnel into
 * setAttribute, which picks the style to change; convertString then lets the renderer strip the
 * tags and lays the stored styles over the plain text. Bridges hold their own styles, while the
 * default tag is one value shared by the whole process and guarded by a lock.
 */
#include "Views/Controls/Styling/MarkupTextBridge.h"

#include "Platform/UI/MarkupRenderer.h"

#include <mutex>

namespace {

std::mutex g_defaultTagLock;
QString& defaultTag()
{
    static QString tag = QStringLiteral("");
    return tag;
}

} // namespace

// Returns a copy taken under the lock, so a later setDefaultTag does not change the caller's
// string.
QString MarkupTextBridge::DefaultTag()
{
    std::lock_guard lock(g_defaultTagLock);
    return defaultTag();
}

void MarkupTextBridge::setDefaultTag(const QString& tag)
{
    std::lock_guard lock(g_defaultTagLock);
    defaultTag() = tag;
}

QString MarkupTextBridge::prepareString(const QString& value)
{
    QString escaped = value;
    // Ampersands must go first. Done second, this would also hit the one in a freshly written
    // "&lt;" and turn it into "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return escaped;
}

// The copy's styles are independent of this bridge afterwards. It is a plain MarkupTextBridge, so
// a subclass with more state has to override this.
std::shared_ptr<MarkupTextBridge> MarkupTextBridge::copyBridge() const
{
    auto copy = std::make_shared<MarkupTextBridge>();
    copy->m_defaultStyle = m_defaultStyle;
    copy->m_styles = m_styles;
    return copy;
}

// The setter runs at once, before this returns, which is why the callers' lambdas may capture
// their arguments by reference.
template <class Setter> void MarkupTextBridge::setAttribute(const QString& tag, Setter&& set)
{
    // The test is on emptiness, not on the current default tag.
    if (tag.isEmpty())
        set(m_defaultStyle.attributes);
    // The first attribute for a tag creates its style, named like its key; later ones add to the
    // same style and leave its other attributes alone.
    auto found = m_styles.find(tag);
    if (found == m_styles.end())
        found = m_styles.insert(tag, Style { tag, {} });
    set(found->attributes);
}

void MarkupTextBridge::setFont(const QFont& font, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.font = font; });
}

void MarkupTextBridge::setBaselineOffset(float offset, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.baselineOffset = offset; });
}

void MarkupTextBridge::setUnderlineStyle(int underlineStyle, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.underlineStyle = underlineStyle; });
}

void MarkupTextBridge::setForegroundColor(const Platform::Color& color, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.foregroundColor = color; });
}

void MarkupTextBridge::setBackgroundColor(const Platform::Color& color, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.backgroundColor = color; });
}

void MarkupTextBridge::setDefaultParagraphStyleWithAlignment(Platform::TextAlignment alignment, const QString& tag)
{
    Platform::ParagraphStyle style = Platform::ParagraphStyle::defaultParagraphStyle();
    style.alignment = alignment;
    // Replaces the tag's whole paragraph style, so a line break mode set earlier is lost. Settings
    // beyond the alignment have to go through setParagraphStyle.
    setParagraphStyle(style, tag);
}

void MarkupTextBridge::setParagraphStyle(const Platform::ParagraphStyle& style, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.paragraphStyle = style; });
}

void MarkupTextBridge::setLink(const QUrl& link, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.link = link; });
}

void MarkupTextBridge::setCursor(Qt::CursorShape cursor, const QString& tag)
{
    setAttribute(tag, [&](Platform::TextAttributes& attributes) { attributes.cursor = cursor; });
}

Platform::AttributedString MarkupTextBridge::convertString(const QString& markup) const
{
    static const QList<Platform::MarkupRenderer::TagRule> rules { { QStringLiteral("br"), true,
        QStringLiteral("\n") } };
    const Platform::MarkupRenderer::Result rendered = Platform::MarkupRenderer::render(markup, rules);
    // The default attributes go on first, over the whole text, so that the tag styles can be laid
    // on top.
    Platform::AttributedString result(rendered.text, m_defaultStyle.attributes);
    // Start and length are positions in the rendered text, after the tags are gone. A tag with no
    // stored style adds nothing, and its text keeps what it had.
    for (const Platform::MarkupRenderer::Occurrence& occurrence : rendered.occurrences) {
        const auto style = m_styles.constFind(occurrence.tagName);
        if (style != m_styles.constEnd())
            result.addAttributes(style->attributes, occurrence.start, occurrence.length);
    }
    return result;
}
