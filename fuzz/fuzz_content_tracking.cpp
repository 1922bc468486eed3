// A tracking file of the leftovers or the extensions as any program could
// leave it in the program's folder: decoded as a keyed archive, read by both
// behaviours, then what each kept saved again and read back.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Model/Leftovers/ContentTrackingData.h"
#include "Model/Leftovers/ExtensionsContentTrackingBehaviour.h"
#include "Model/Leftovers/RemainsContentTrackingBehaviour.h"

#include <QStringList>

namespace {

QStringList identitiesOf(const ItemsContentTrackingBehaviour& behaviour)
{
    QStringList identities = behaviour.previousContent()->keys();
    identities.sort();
    return identities;
}

template <class Behaviour> void readAndSaveAgain(ContentTrackingData& data)
{
    Behaviour behaviour;
    behaviour.preloadInfo(data);
    const bool hasContent = data.objectForKey(ItemsContentTrackingBehaviour::kContentKey)
                                .value_or(QVariant())
                                .typeId()
        == QMetaType::QVariantList;
    FUZZ_CHECK(behaviour.isFirstStart() == !hasContent);
    // Seen again as it was: nothing is new. (The comparison alone: the
    // marking would go to a main queue that never runs here.)
    behaviour.setCurrentContent(*behaviour.previousContent());
    behaviour.ItemsContentTrackingBehaviour::updateInfo();
    FUZZ_CHECK(!behaviour.newestItems());

    ContentTrackingData saved;
    behaviour.saveTo(saved);
    FUZZ_CHECK(saved.isChanged());
    ContentTrackingData again;
    again.loadFromData(saved.toData());
    Behaviour reread;
    reread.preloadInfo(again);
    FUZZ_CHECK(!reread.isFirstStart());
    FUZZ_CHECK(identitiesOf(reread) == identitiesOf(behaviour));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    ContentTrackingData content;
    content.loadFromData(FuzzSupport::bytes(data, size));
    FUZZ_CHECK(content.isLoaded());
    readAndSaveAgain<RemainsContentTrackingBehaviour>(content);
    readAndSaveAgain<ExtensionsContentTrackingBehaviour>(content);
    return 0;
}
