// The preview panel's reading of any file: a picture in any format Qt reads
// (bounded in pixels), the start of a text, or else the icon. The content
// must stay within its bounds whatever the bytes say.

#include "FuzzSupport.h"

#include "Platform/UI/PreviewContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    using Platform::PreviewContent;
    for (const bool truncated : { false, true }) {
        const PreviewContent content = PreviewContent::fromData(bytes, QStringLiteral("input.bin"), truncated);
        FUZZ_CHECK(content.kind != PreviewContent::Kind::None);
        FUZZ_CHECK(content.image.width() <= PreviewContent::MaxImageSide
            && content.image.height() <= PreviewContent::MaxImageSide);
        FUZZ_CHECK(content.text.size() <= PreviewContent::MaxTextBytes);
    }
    return 0;
}
