#pragma once

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/Styling/CustomButtonStyle.h"
#include "Views/Controls/Styling/CustomButtonStyleModifier.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"

#include <memory>
#include <optional>

// The program's styled push button. Its look is a CustomButtonStyle that
// the class's styleModifier() gives (each subclass names one predefined
// look); its title is plain text, always shown as typed, rendered twice, a
// normal and an alternate (pressed or on) version, through two markup
// bridges. It measures its own size from title, image and style, and has an
// enabled state of its own that dims it and swallows clicks without the
// platform's disabled look.
//
// A button is styled once it is loaded: whoever creates it sets what an
// interface file would set (font, alignment, images, image position, line
// breaking, checkable for a toggle) and then calls awakeFromNib().
class CustomButton : public Platform::Button {
    Q_OBJECT
public:
    // The fixed allowance added to every title's width.
    static constexpr double TitleWidthAllowance = 4;

    explicit CustomButton(QWidget* parent = nullptr);

    // The look of this class; the base class changes nothing.
    virtual std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const;
    // Runs a modifier over the style, pushes the style into both bridges
    // and refreshes the button; modifiers accumulate.
    virtual void applyModifier(const CustomButtonStyleModifier& modifier);
    // Refreshes titles, images, opacity and size from title and style;
    // nothing until the button is loaded.
    virtual void update();
    virtual QSizeF computeIntrinsicContentSize() const;
    QSizeF intrinsicContentSize() const;
    virtual void awakeFromNib();

    // Before loading only the plain title changes; after it the styled
    // titles follow.
    void setTitle(const QString& title) override;

    // The button's own enabled state; the widget itself stays enabled.
    bool isEnabled() const { return m_clickEnabled; }
    void setEnabled(bool enabled);

    // What an interface file sets; read into the style when loading.
    void setAlignment(Platform::TextAlignment alignment) { m_alignment = alignment; }
    void setLineBreakMode(Platform::LineBreakMode mode) { m_lineBreakMode = mode; }

    bool isLoaded() const { return m_isLoaded; }
    const std::shared_ptr<CustomButtonStyle>& style() const { return m_style; }

    // The content size for a title size, an image (none: no image), an image
    // position and a style.
    static QSizeF contentSize(const QSizeF& titleSize, const std::optional<QSizeF>& imageSize, ImagePosition position,
        const CustomButtonStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QRectF titleRectForBounds(const QRectF& rect) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool m_isLoaded = false;
    std::shared_ptr<CustomButtonStyle> m_style = std::make_shared<CustomButtonStyle>();
    std::shared_ptr<MarkupTextBridge> m_normalMarkup = std::make_shared<MarkupTextBridge>();
    std::shared_ptr<MarkupTextBridge> m_alternateMarkup = std::make_shared<MarkupTextBridge>();
    bool m_clickEnabled = true;
    mutable std::optional<QSizeF> m_intrinsicContentSizeCached;
    // The image position the kept size was worked out for.
    mutable ImagePosition m_intrinsicContentSizePosition = ImagePosition::NoImage;
    Platform::TextAlignment m_alignment = Platform::TextAlignment::Center;
    Platform::LineBreakMode m_lineBreakMode = Platform::LineBreakMode::Clipping;
};
