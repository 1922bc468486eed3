#pragma once

#include "Core/JValue.h"

#include <QString>

// A text of a log tree. A null text stands for "no text".
class JTextValue : public JValue {
public:
    JTextValue()
        : JValue(Kind::TextValue)
    {
    }
    explicit JTextValue(QString text)
        : JValue(Kind::TextValue)
        , m_text(std::move(text))
    {
    }

    static std::shared_ptr<JTextValue> withText(const QString& text) { return std::make_shared<JTextValue>(text); }

    const QString& getText() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QString m_text;
};
