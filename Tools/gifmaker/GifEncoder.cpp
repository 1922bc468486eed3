/*
 * Turns a list of images into the bytes of one GIF in two passes. The first pass counts colours
 * over all frames to build a single palette, because the global table is written before the first
 * picture. The second maps each pixel to a palette index and packs each frame's indices with LZW.
 * The palette and the colour cache are shared by all frames, so a cached index holds only for the
 * palette it was computed against.
 */
#include "GifEncoder.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Both the last palette index and the number of slots left for real colours, 0 to 254.
constexpr int kTransparent = 255;

// Low byte first, as GIF stores its numbers: 300 is written as 2C 01. Bits above the sixteenth are
// dropped.
void put16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The colours that cover most pixels, at 5 bits per channel.
std::vector<QRgb> buildPalette(const QList<GifEncoder::Frame>& frames)
{
    QHash<QRgb, qint64> counts;
    for (const auto& frame : frames) {
        for (int y = 0; y < frame.image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
            for (int x = 0; x < frame.image.width(); ++x) {
                // Pixels less than half opaque become transparent in nearest(), so they must not
                // compete for palette slots.
                if (qAlpha(line[x]) < 128)
                    continue;
                counts[line[x] & 0xF8F8F8]++;
            }
        }
    }
    std::vector<std::pair<qint64, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.push_back({ it.value(), it.key() });
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QRgb> palette;
    for (const auto& entry : ranked) {
        if (palette.size() == kTransparent)
            break;
        // The mask cut each channel to the bottom of a step of 8; setting bit 2 moves it to the
        // middle. A channel of 0x53 is counted as 0x50 and stored as 0x54.
        palette.push_back(entry.second | 0x040404);
    }
    // The header announces 256 colours, so the table must be full. Padding below index 255 also
    // takes part in nearest(): with few colours, pure white finds 0xFFFFFF there at distance 0.
    while (palette.size() < 256)
        palette.push_back(0xFFFFFF);
    return palette;
}

int nearest(const std::vector<QRgb>& palette, QRgb colour, QHash<QRgb, int>& cache)
{
    if (qAlpha(colour) < 128)
        return kTransparent;
    // Alpha no longer matters here, so colours differing only in alpha share one cache entry.
    const QRgb key = colour & 0xFFFFFF;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    int best = 0;
    int bestDistance = INT32_MAX;
    // Stops before kTransparent, so an opaque pixel can't become transparent by a close match.
    for (int i = 0; i < kTransparent; ++i) {
        const int dr = qRed(palette[size_t(i)]) - qRed(key);
        const int dg = qGreen(palette[size_t(i)]) - qGreen(key);
        const int db = qBlue(palette[size_t(i)]) - qBlue(key);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    cache.insert(key, best);
    return best;
}

// GIF's variable-length LZW, codes written least significant bit first in
// sub-blocks of up to 255 bytes.
QByteArray compress(const std::vector<uint8_t>& indices)
{
    constexpr int minimumCodeSize = 8;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    QByteArray packed;
    uint32_t buffer = 0;
    int bits = 0;
    int codeSize = minimumCodeSize + 1;
    auto writeCode = [&](int code) {
        // At most 7 bits wait from the last call and a code has at most 12, so 19 bits fit the
        // buffer.
        buffer |= uint32_t(code) << bits;
        bits += codeSize;
        while (bits >= 8) {
            packed.append(char(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    QHash<quint32, int> table;
    int next = end + 1;
    writeCode(clear);
    int prefix = -1;
    for (uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        // A prefix stays below 4096, so shifting it by 8 leaves room for the index and keeps each
        // pair unique. For indices 7, 7, 7 the codes are 256, 7, 258, 257: the pair (7, 7) became
        // 258 and matched at once.
        const quint32 key = (quint32(prefix) << 8) | index;
        if (const auto found = table.constFind(key); found != table.cend()) {
            prefix = *found;
            continue;
        }
        writeCode(prefix);
        if (next < 4096) {
            table.insert(key, next++);
            // The reader's table runs one entry behind, so the width grows only after code 512 is
            // assigned: next is then 513, above 1 << 9, and codes take 10 bits.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // All 12-bit codes are used up. The clear code still goes out at the old width, before
            // the width is reset.
            writeCode(clear);
            table.clear();
            next = end + 1;
            codeSize = minimumCodeSize + 1;
        }
        prefix = index;
    }
    if (prefix >= 0)
        writeCode(prefix);
    writeCode(end);
    if (bits > 0)
        packed.append(char(buffer & 0xFF));

    QByteArray blocks;
    blocks.append(char(minimumCodeSize));
    // 600 packed bytes become blocks of 255, 255 and 90, each preceded by its length; the zero
    // length after the loop ends the data.
    for (qsizetype offset = 0; offset < packed.size(); offset += 255) {
        const QByteArray chunk = packed.mid(offset, 255);
        blocks.append(char(chunk.size()));
        blocks.append(chunk);
    }
    blocks.append(char(0));
    return blocks;
}

} // namespace

QByteArray GifEncoder::encode(const QList<Frame>& frames)
{
    QList<Frame> argb;
    // The scan lines are read as QRgb below, which needs 32-bit pixels with unmultiplied alpha.
    for (const Frame& frame : frames)
        argb.append({ frame.image.convertToFormat(QImage::Format_ARGB32), frame.delayCentiseconds });
    const std::vector<QRgb> palette = buildPalette(argb);
    // The first frame sets the size for all, and the pixel loop reads that many pixels from each
    // frame. An empty list gives a 1 by 1 file without pictures.
    const int width = argb.isEmpty() ? 1 : argb.first().image.width();
    const int height = argb.isEmpty() ? 1 : argb.first().image.height();

    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0xF7)); // a global table of 256 colours
    out.append(char(kTransparent));
    out.append(char(0));
    for (QRgb colour : palette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    // The length is explicit because the text contains zero bytes; the zero loop count means
    // repeat forever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    QHash<QRgb, int> cache;
    for (const Frame& frame : argb) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x09)); // restore to background, transparent colour
        put16(out, frame.delayCentiseconds);
        out.append(char(kTransparent));
        out.append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.append(char(0));
        std::vector<uint8_t> indices;
        indices.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                indices.push_back(uint8_t(nearest(palette, line[x], cache)));
        }
        out.append(compress(indices));
    }
    out.append(char(0x3B));
    return out;
}
