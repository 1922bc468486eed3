#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes an endlessly looping animated GIF from frames of one size: one
// palette of up to 255 colours shared by all frames (colour 255 is
// transparent), each frame with its delay in hundredths of a second.
class GifEncoder {
public:
    struct Frame {
        QImage image;
        int delayCentiseconds = 6;
    };
    static QByteArray encode(const QList<Frame>& frames);
};
