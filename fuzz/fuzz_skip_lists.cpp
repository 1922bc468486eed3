// The program's own preferences as another program could rewrite them: the
// applications' skip list (JSON texts), the extensions' and the leftovers'
// skip lists, and the installed-applications record, each read from any
// property list (or any bytes) as the program reads them at launch.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/InstalledAppsStorage.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/Leftovers/SkipLeftoverItem.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

const QString kStorage = QStringLiteral("/tmp/fuzz/storage.plist");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    using Platform::UserDefaults;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    FuzzSupport::replaceFile(UserDefaults::pathForDomain(UserDefaults::standardUserDefaults().domainName()), bytes);
    UserDefaults::resetStandardUserDefaults();

    const auto applications = SkipListManager::init();
    (void)applications->contains(QStringLiteral("/Applications/Fuzz.app"));

    // The settings of the other two lists are read once a process, so they
    // are handed over from the file as it is now.
    const QVariantMap settings = UserDefaults::standardUserDefaults().dictionaryRepresentation();
    const QVariant extensionsInfo = settings.value(QStringLiteral("KEY_skip_extensions"));
    const auto extensions = ExtSkipList::initWithSkipListInfo(extensionsInfo.typeId() == QMetaType::QVariantMap
            ? std::optional<QVariantMap>(extensionsInfo.toMap())
            : std::nullopt);
    for (const QString& group : extensions->groupIdentifiersWithItems())
        (void)extensions->itemsForGroupIdentifier(group);
    (void)extensions->fullInfo();
    const QVariant leftoversData = settings.value(QStringLiteral("KEY_skip_leftovers"));
    QVariantList saved;
    const auto leftovers = SkipLeftoversManager::initWithData(leftoversData.typeId() == QMetaType::QVariantList
            ? std::optional<QVariantList>(leftoversData.toList())
            : std::nullopt,
        [&saved](const QVariantList& data) { saved = data; });
    (void)leftovers->buildListOfSkipDomainIdenfiers();
    // What is saved reads back as the same list, but for items that cannot
    // be written (a lone surrogate escaped in the JSON text).
    leftovers->synchronize();
    const auto again = SkipLeftoversManager::initWithData(saved, nullptr);
    auto items = leftovers->skipItems();
    std::erase_if(items, [](const auto& item) { return !item->toJSONString(); });
    FUZZ_CHECK(again->skipItems().size() == items.size());
    for (const auto& item : again->skipItems()) {
        FUZZ_CHECK(std::any_of(items.begin(), items.end(), [&item](const auto& other) {
            return other->identifier() == item->identifier() && other->name() == item->name();
        }));
    }

    FuzzSupport::replaceFile(kStorage, bytes);
    InstalledAppsStorage storage(kStorage);
    (void)storage.content();

    // What the managers queued for later (a save, a notice) runs now, so
    // that nothing piles up from one input to the next. The program keeps
    // one applications' manager for its life; here each input's manager
    // goes with the input, and so does its hook on quitting. Its delayed
    // save is a timer of the main loop, which runs now and then for as long
    // as the delay, so that the timers left behind fire and go.
    QCoreApplication::sendPostedEvents();
    QObject::disconnect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), QCoreApplication::instance(), nullptr);
    static QElapsedTimer sinceTimersRan;
    if (!sinceTimersRan.isValid() || sinceTimersRan.elapsed() > 10'000) {
        QEventLoop loop;
        QTimer::singleShot(int(SkipListManager::kSaveDelay * 1000) + 100, &loop, &QEventLoop::quit);
        loop.exec();
        sinceTimersRan.start();
    }
    return 0;
}
