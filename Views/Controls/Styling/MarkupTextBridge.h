#pragma once

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/TextAttributes.h"

#include <QHash>
#include <QString>

#include <memory>

// Turns a text with tag markup ("<b>", "<br>", "<a>") into an attributed
// text: one default style over the whole text and one style per tag name.
// Screens configure a bridge once and convert any number of texts with it.
class MarkupTextBridge {
public:
    // A named set of attributes; styles are values.
    struct Style {
        QString name;
        Platform::TextAttributes attributes;
        bool operator==(const Style&) const = default;
    };

    MarkupTextBridge() = default;
    virtual ~MarkupTextBridge() = default;

    // The tag that addresses the whole text, "" unless changed.
    static QString DefaultTag();
    static void setDefaultTag(const QString& tag);

    // A value (an application name, a path, a title) made safe to insert
    // into a tagged text: "&" becomes "&amp;", then "<" becomes "&lt;".
    static QString prepareString(const QString& value);

    virtual std::shared_ptr<MarkupTextBridge> copyBridge() const;

    // Setting an attribute for the empty tag sets it on the default style
    // and also on the style stored under the empty name.
    virtual void setFont(const QFont& font, const QString& tag);
    virtual void setBaselineOffset(float offset, const QString& tag);
    virtual void setUnderlineStyle(int underlineStyle, const QString& tag);
    virtual void setForegroundColor(const Platform::Color& color, const QString& tag);
    virtual void setBackgroundColor(const Platform::Color& color, const QString& tag);
    virtual void setDefaultParagraphStyleWithAlignment(Platform::TextAlignment alignment, const QString& tag);
    virtual void setParagraphStyle(const Platform::ParagraphStyle& style, const QString& tag);
    virtual void setLink(const QUrl& link, const QString& tag);
    virtual void setCursor(Qt::CursorShape cursor, const QString& tag);

    virtual Platform::AttributedString convertString(const QString& markup) const;

    const Style& defaultStyle() const { return m_defaultStyle; }
    const QHash<QString, Style>& styles() const { return m_styles; }

private:
    template <class Setter> void setAttribute(const QString& tag, Setter&& set);

    Style m_defaultStyle;
    QHash<QString, Style> m_styles;
};
