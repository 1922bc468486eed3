// The knowledge base's protected file ("auth.cer"): any bytes decode to a
// document or to none. Slow by design: every input that passes the outer
// archive derives two keys (PBKDF2, 10,000 rounds each).

#include "FuzzSupport.h"

#include "Model/KnowledgeBase/DataDecompressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    (void)DataDecompressor::decompressData(FuzzSupport::bytes(data, size));
    return 0;
}
