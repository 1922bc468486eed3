#pragma once

#include "Platform/UI/AttributedString.h"

#include <QSizeF>

#include <memory>

class QTextDocument;

// Measures an attributed text laid out at a width, as the text view of a
// TQTextViewContainer lays it out: with the line-fragment padding on both
// sides, wrapping only where the text's paragraph style wraps. Each
// dimension is rounded up to whole points. Holds one text at a time.
class TQTextViewContainerSizeCalculator {
public:
    TQTextViewContainerSizeCalculator();
    ~TQTextViewContainerSizeCalculator();

    // The greatest finite width means no limit.
    QSizeF sizeOfText(const Platform::AttributedString& text, double width);

    // Lays the text into a document as the text view shows it.
    static void fillDocument(QTextDocument& document, const Platform::AttributedString& text);

private:
    std::unique_ptr<QTextDocument> m_storage;
};
