// The user's session login items as the login-items scan and the removal
// read them: the preferences domain "com.apple.loginitems", which any
// program of the user may write. Every entry answers a record (its URL a
// location or none, its name a text or none), and removing a record never
// fails on what the list holds.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString store = Platform::SearchPaths::homeDirectoryForCurrentUser()
        + QStringLiteral("/Library/Preferences/") + Platform::SessionLoginItemList::domainName()
        + QStringLiteral(".plist");
    FuzzSupport::replaceFile(store, FuzzSupport::bytes(data, size));
    std::shared_ptr<SessionLoginItemRecord> first;
    int count = 0;
    SessionLoginItems::sharedInstance().enumerateItems([&](const std::shared_ptr<SessionLoginItemRecord>& record) {
        FUZZ_CHECK(record != nullptr);
        if (!first)
            first = record;
        ++count;
    });
    FUZZ_CHECK(count == qsizetype(SessionLoginItems::sharedInstance().items().size()));
    if (first) {
        FUZZ_CHECK(SessionLoginItems::sharedInstance().hasRecord(first));
        int error = 0;
        (void)SessionLoginItems::sharedInstance().removeRecord(first, &error);
    }
    return 0;
}
