#pragma once

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/ButtonCell.h"

#include <QPushButton>

#include <memory>

namespace Platform {

// A push button as the Mac's buttons are: a plain or attributed title and
// an alternate title, an image and an alternate image placed by an image
// position, an on/off/mixed state, an opacity, and a cell that draws image
// and title. The alternate forms show while it is pressed or on.
class Button : public QPushButton {
    Q_OBJECT
public:
    enum class ImagePosition {
        NoImage = 0,
        ImageOnly = 1,
        ImageLeft = 2,
        ImageRight = 3,
        ImageBelow = 4,
        ImageAbove = 5,
        ImageOverlaps = 6,
        ImageLeading = 7,
        ImageTrailing = 8,
    };
    static constexpr int StateMixed = -1;
    static constexpr int StateOff = 0;
    static constexpr int StateOn = 1;

    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    QString title() const { return text(); }
    // The plain title, drawn in the button's font, centred.
    virtual void setTitle(const QString& title);
    const AttributedString& attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const AttributedString& title);
    const AttributedString& attributedAlternateTitle() const { return m_attributedAlternateTitle; }
    void setAttributedAlternateTitle(const AttributedString& title);

    const Image& image() const { return m_image; }
    void setImage(const Image& image);
    const Image& alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const Image& image);
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);

    int state() const { return m_state; }
    void setState(int state);

    double alphaValue() const { return m_alphaValue; }
    void setAlphaValue(double alpha);

    ButtonCell* cell() const { return m_cell.get(); }
    void setCell(std::unique_ptr<ButtonCell> cell);

    // Pressed, or on.
    bool showsAlternate() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The title as the button's text, without the keyboard mnemonic Qt
    // would read in an "&" of it.
    void setTextWithoutMnemonic(const QString& title);
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Where the title is drawn, given what the image leaves of the bounds.
    virtual QRectF titleRectForBounds(const QRectF& rect) const { return rect; }
    // The image's frame for the bounds; the title frame shrinks to what is
    // left beside it.
    QRectF imageFrame(const Image& image, QRectF& titleFrame) const;
    // The title's laid-out size (AttributedString::size), measured once for
    // as long as the title and the alternate title stay what they were:
    // measuring lays the text out, and sizes and paintings ask again and
    // again.
    QSizeF sizeOfTitle(const AttributedString& title) const;

private:
    struct MeasuredTitle {
        AttributedString title;
        QSizeF size;
    };

    AttributedString m_attributedTitle;
    AttributedString m_attributedAlternateTitle;
    Image m_image;
    Image m_alternateImage;
    ImagePosition m_imagePosition = ImagePosition::ImageOverlaps;
    int m_state = StateOff;
    double m_alphaValue = 1.0;
    std::unique_ptr<ButtonCell> m_cell;
    bool m_keyboardFocus = false;
    // The last two titles measured, the latest last.
    mutable QList<MeasuredTitle> m_measuredTitles;
};

} // namespace Platform
