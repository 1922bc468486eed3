#pragma once

#include <QList>
#include <QString>

namespace Platform {

// Turns a text with a small tag markup ("A <b>bold</b> word<br>next line")
// into the plain text and the ranges each tag encloses. Tolerant: whatever
// the input, it answers a text and never fails.
// - A start tag is "<name ...>", an end tag "</name>", "<name/>" stands for
//   both; attributes after the name are ignored. A name starts with a letter
//   or "_" and goes on with letters, digits, "_", "-", ":" or ".".
// - A "<" that starts no tag (no name, or no ">" before the next "<" or the
//   end) is kept as a character.
// - Tags nest; an end tag closes the innermost open tag of its name, an end
//   tag without one is dropped, a tag still open at the end encloses the
//   rest of the text.
// - The entities "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;" are decoded;
//   any other "&" stays as it is.
class MarkupRenderer {
public:
    // Replaces a start or end tag of a name with a text (a start "br" with a
    // line feed).
    struct TagRule {
        QString tagName;
        bool isStartTag = true;
        QString replacement;
    };
    struct Occurrence {
        QString tagName;
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Occurrence&) const = default;
    };
    struct Result {
        QString text;
        // In the order their start tags appear.
        QList<Occurrence> occurrences;
    };

    static Result render(const QString& markup, const QList<TagRule>& rules = {});
};

} // namespace Platform
