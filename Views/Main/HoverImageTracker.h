#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;

// Gives a plain image button the hover behaviour of the title-bar buttons:
// while tracking is on, the pointer entering the button shows its hovered
// image and leaving it the main image. The images are named resources.
class HoverImageTracker : public QObject {
    Q_OBJECT

public:
    explicit HoverImageTracker(QAbstractButton* button);

    void setMainImage(const QString& name);
    void setHoveredImage(const QString& name);
    // Shows the named image now, whatever the hover state.
    void setImage(const QString& name);
    void setTrackingEnabled(bool enabled);
    void setHovered(bool hovered);

    const QString& mainImage() const { return m_mainImage; }
    const QString& hoveredImage() const { return m_hoveredImage; }
    // The image the button shows now.
    const QString& image() const { return m_image; }
    bool trackingEnabled() const { return m_trackingEnabled; }
    bool hovered() const { return m_hovered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
    QString m_mainImage;
    QString m_hoveredImage;
    QString m_image;
    bool m_trackingEnabled = false;
    bool m_hovered = false;
};
