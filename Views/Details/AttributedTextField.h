#pragma once

#include "Platform/UI/AttributedString.h"

#include <QWidget>

// A one-line label that draws an attributed text, cut the way the text's
// paragraph style says (in the middle, at the tail, ...), vertically
// centred.
class AttributedTextField : public QWidget {
    Q_OBJECT
public:
    explicit AttributedTextField(QWidget* parent = nullptr);

    const Platform::AttributedString& attributedStringValue() const { return m_value; }
    void setAttributedStringValue(const Platform::AttributedString& value);
    // The plain text, for tests and accessibility.
    QString stringValue() const { return m_value.string(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Platform::AttributedString m_value;
};
