// The update descriptor ("authv.xml") a check downloads: any bytes give an
// offer or none.
// libFuzzer: -dict=fuzz/kb.dict

#include "FuzzSupport.h"

#include "Model/KnowledgeBase/KnowledgeBaseDownload.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    if (bytes.size() > KnowledgeBaseUpdater::kMaxDescriptorSize)
        return 0; // never read: the download stops there
    if (const auto descriptor = KnowledgeBaseUpdater::readDescriptor(bytes))
        (void)KnowledgeBaseDownload::isAcceptableUrl(descriptor->url);
    return 0;
}
