#pragma once

#include "Platform/UI/Image.h"

#include <QWidget>

// A named image drawn into the view's bounds at an opacity of its own, as
// the icons beside the buttons of the related-files pane are dimmed with
// their buttons.
class DependenciesImageView : public QWidget {
    Q_OBJECT
public:
    explicit DependenciesImageView(QWidget* parent = nullptr);

    const Platform::Image& image() const { return m_image; }
    void setImage(const Platform::Image& image);
    double alphaValue() const { return m_alphaValue; }
    void setAlphaValue(double alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Platform::Image m_image;
    double m_alphaValue = 1.0;
};
