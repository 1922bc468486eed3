// Strings tables (".strings", text in UTF-8 or UTF-16, or a property list):
// any bytes give the entries read before the first fault.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Platform/Foundation/StringsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    bool complete = false;
    (void)Platform::StringsTable::fromData(FuzzSupport::bytes(data, size), &complete);
    (void)Platform::StringsTable::decodeText(FuzzSupport::bytes(data, size));
    return 0;
}
