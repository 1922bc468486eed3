#pragma once

#include "Platform/UI/TextAttributes.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <utility>

class QPainter;
class QTextDocument;
class QTextLayout;

namespace Platform {

// A text with attributes over ranges of it, as the Mac's attributed strings
// carry them. Runs cover the whole text without overlapping; adding
// attributes over a range splits runs where needed. Drawn and measured with
// Qt's text layout.
class AttributedString {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QList<Run>& runs() const { return m_runs; }

    // The attributes of the character at the index (none past the end).
    TextAttributes attributesAt(qsizetype index) const;
    // Adds the attributes over the range, replacing the values of the keys
    // they set and keeping the others. A range outside the text is cut.
    void addAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length);
    void addAttributes(const TextAttributes& attributes) { addAttributes(attributes, 0, length()); }
    // Replaces every attribute over the range.
    void setAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length);

    // The size of the laid-out text at a width (unlimited when none or not
    // positive), each dimension rounded up to whole points, as the text
    // system's used rectangle is measured. Lines wrap only where the first
    // character's paragraph style wraps; every paragraph is one line else.
    QSizeF size(double width = 0) const;
    // Draws into the rectangle: alignment, indents and truncation of the
    // first character's paragraph style.
    void draw(QPainter& painter, const QRectF& rect) const;

    // A document holding the text with its formats (for text views).
    void fillDocument(QTextDocument& document) const;

    bool operator==(const AttributedString& other) const = default;

private:
    template <class Change> void changeRange(qsizetype start, qsizetype length, Change&& change);
    void splitAt(qsizetype index);
    void mergeNeighbours();
    ParagraphStyle paragraphStyle() const;
    // The largest raise and the largest lowering of any run's baseline.
    std::pair<double, double> baselineOffsetRange() const;

    QString m_text;
    QList<Run> m_runs;
};

} // namespace Platform
