/*
 * Scans marked-up text once from left to right and builds the plain text together with the ranges
 * its tags cover. At a "<", render asks tagAt for a whole tag; a tag that is found updates the
 * list of open ones and may add a rule's text, while a "<" without one is copied like an ordinary
 * character. Ranges are positions in the output, not in the markup, so both ends are read from the
 * length of the text built so far.
 */
#include "Platform/UI/MarkupRenderer.h"

namespace Platform {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char(':')
        || c == QLatin1Char('.');
}

struct Tag {
    QString name;
    bool isEnd = false;
    bool isSelfClosing = false;
    qsizetype length = 0; // characters from "<" to ">" inclusive
};

// The tag at `at` (a "<"), or one of length 0 when none starts there.
Tag tagAt(const QString& text, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == QLatin1Char('/')) {
        tag.isEnd = true;
        ++i;
    }
    if (i >= text.size() || !isNameStart(text[i]))
        return {};
    const qsizetype nameStart = i;
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    tag.name = text.mid(nameStart, i - nameStart);
    // The name has to end at a space, "/" or ">", so "<a=b>" is no tag and stays text.
    if (i < text.size() && !text[i].isSpace() && text[i] != QLatin1Char('>') && text[i] != QLatin1Char('/'))
        return {};
    while (i < text.size() && text[i] != QLatin1Char('>')) {
        if (text[i] == QLatin1Char('<'))
            return {};
        ++i;
    }
    if (i >= text.size())
        return {};
    // For "<br/>" at position 0, i stops at 4, the character before it is "/", and the length is
    // 5.
    tag.isSelfClosing = !tag.isEnd && text[i - 1] == QLatin1Char('/');
    tag.length = i - at + 1;
    return tag;
}

struct Entity {
    const char* name;
    char16_t character;
};
constexpr Entity Entities[]
    = { { "amp;", u'&' }, { "lt;", u'<' }, { "gt;", u'>' }, { "quot;", u'"' }, { "apos;", u'\'' } };

// The first rule that fits wins, and names compare case-sensitively. The pointer leads into rules,
// so it is valid only while that list is unchanged.
const QString* replacementFor(const QList<MarkupRenderer::TagRule>& rules, const QString& name, bool start)
{
    for (const MarkupRenderer::TagRule& rule : rules) {
        if (rule.isStartTag == start && rule.tagName == name)
            return &rule.replacement;
    }
    return nullptr;
}

} // namespace

MarkupRenderer::Result MarkupRenderer::render(const QString& markup, const QList<TagRule>& rules)
{
    Result result;
    result.text.reserve(markup.size());
    // Indices into result.occurrences of the tags still open, innermost last.
    QList<qsizetype> open;

    auto startTag = [&](const QString& name) {
        if (const QString* replacement = replacementFor(rules, name, true))
            result.text += *replacement;
        // The start is taken after the start replacement went in, and the length before the end
        // replacement does, so a tag's own rule texts lie outside its range. "a <b>bold</b>" gives
        // "a bold" with start 2 and length 4.
        result.occurrences.append({ name, result.text.size(), 0 });
        open.append(result.occurrences.size() - 1);
    };
    auto endTag = [&](const QString& name) {
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            Occurrence& occurrence = result.occurrences[open[i]];
            if (occurrence.tagName != name)
                continue;
            occurrence.length = result.text.size() - occurrence.start;
            // Only the matching tag leaves the list: in "<b><i>x</b>y" the "i" stays open and ends
            // up covering "xy".
            open.removeAt(i);
            break;
        }
        if (const QString* replacement = replacementFor(rules, name, false))
            result.text += *replacement;
    };

    for (qsizetype i = 0; i < markup.size();) {
        const QChar c = markup[i];
        if (c == QLatin1Char('<')) {
            const Tag tag = tagAt(markup, i);
            if (tag.length > 0) {
                if (tag.isEnd) {
                    endTag(tag.name);
                } else {
                    startTag(tag.name);
                    if (tag.isSelfClosing)
                        endTag(tag.name);
                }
                i += tag.length;
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            bool decoded = false;
            for (const Entity& entity : Entities) {
                const QLatin1String name(entity.name);
                if (QStringView(markup).mid(i + 1, name.size()) == name) {
                    result.text += QChar(entity.character);
                    // Moves past the whole entity, so its result is not decoded a second time:
                    // "&amp;lt;" gives "&lt;".
                    i += 1 + name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        result.text += c;
        ++i;
    }
    for (qsizetype index : open) {
        Occurrence& occurrence = result.occurrences[index];
        occurrence.length = result.text.size() - occurrence.start;
    }
    return result;
}

} // namespace Platform
