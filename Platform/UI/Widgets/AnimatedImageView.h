#pragma once

#include "Platform/UI/AnimatedImage.h"
#include "Platform/UI/Clock.h"

#include <QWidget>

#include <memory>

namespace Platform {

// Plays an animated image frame by frame, without end, each frame for its
// own delay, on the shared clock; the frame fills the view with its
// proportions kept, centred. Setting an image starts it from frame 0.
class AnimatedImageView : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedImageView(QWidget* parent = nullptr);
    ~AnimatedImageView() override;

    void setAnimatedImage(const AnimatedImage& image);
    const AnimatedImage& animatedImage() const { return m_image; }
    // Removes the image: the view shows nothing.
    void removeAllAnimations() { setAnimatedImage({}); }
    // -1 without frames.
    int currentFrameIndex() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int index);

    AnimatedImage m_image;
    int m_frame = -1;
    std::shared_ptr<Timer> m_next;
};

} // namespace Platform
