#pragma once

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Views/Controls/TQTextViewContainerDelegate.h"
#include "Views/Controls/TQTextViewContainerSizeCalculator.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class UneditableTextView;

// Shows a marked-up text, possibly of many lines, with clickable links,
// and sizes itself to it: a text that wraps is measured at the view's own
// width once a layout has recorded it, any other text on one line per
// paragraph. Link clicks go to the delegate; nothing can be selected or
// edited. Set up by awakeFromNib(), as an interface file would.
class TQTextViewContainer : public QWidget {
    Q_OBJECT
public:
    explicit TQTextViewContainer(QWidget* parent = nullptr);
    ~TQTextViewContainer() override;

    virtual void awakeFromNib();

    const Platform::AttributedString& text() const { return m_text; }
    void setText(const Platform::AttributedString& text);

    virtual std::optional<Platform::Color> bgColor() const { return m_bgColor; }
    void setBgColor(const std::optional<Platform::Color>& color) { m_bgColor = color; }
    TQTextViewContainerDelegate* delegate() const { return m_delegate; }
    // Held weakly: the delegate outlives the container or clears itself.
    void setDelegate(TQTextViewContainerDelegate* delegate) { m_delegate = delegate; }

    UneditableTextView* textView() const { return m_textView; }
    bool usePreferredMaxLayoutWidth() const { return m_usePreferredMaxLayoutWidth; }
    std::optional<double> preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }

    // The layout pass: records the width a wrapping text is measured at.
    void layout();
    QSizeF intrinsicContentSize() const;
    QSizeF sizeForWidth(double width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What a link click does: the delegate's answer, false without one.
    bool clickedOnLink(const QVariant& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeTextViewToContainer();
    void textDidChange();

    std::optional<Platform::Color> m_bgColor;
    TQTextViewContainerDelegate* m_delegate = nullptr;
    mutable TQTextViewContainerSizeCalculator m_sizeCalculator;
    QPointer<UneditableTextView> m_textView;
    bool m_awake = false;
    bool m_usePreferredMaxLayoutWidth = false;
    std::optional<double> m_preferredMaxLayoutWidth;
    Platform::AttributedString m_text;
};
