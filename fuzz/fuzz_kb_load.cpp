// The whole load of a knowledge base from its document, and the answers a
// scan asks of it: the identity of a bundle without identifier (the custom
// domain rules tested on its Info.plist), system domains, groups, removal
// scripts chosen by version, and the records of a file.
// libFuzzer: -max_len=32768 -dict=fuzz/kb.dict
// asan: malloc_context_size=4
// seeds: Resources/KnowledgeBase

#include "FuzzSupport.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

const QString kBundle = QStringLiteral("/Applications/Fuzz.app");

bool prepareMac()
{
    FuzzSupport::prepare();
    const QVariantMap info { { QStringLiteral("CFBundleName"), QStringLiteral("Fuzz") },
        { QStringLiteral("CFBundleExecutable"), QStringLiteral("Fuzz") },
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral("4.2.1") },
        { QStringLiteral("LSMinimumSystemVersion"), QStringLiteral("10.13") } };
    FuzzSupport::replaceFile(kBundle + QStringLiteral("/Contents/MacOS/Fuzz"), "#!/bin/sh\n");
    FuzzSupport::replaceFile(kBundle + QStringLiteral("/Contents/Info.plist"),
        Platform::PropertyList::toData(info, Platform::PropertyList::Format::Xml));
    FuzzSupport::replaceFile(PathsGenerator::GetInstance().getHomeDirectory()
            + QStringLiteral("/Library/Preferences/com.example.fuzz.plist"),
        "x");
    return true;
}

void askScripts(const KnowledgeBase::ScriptsList& list)
{
    for (const auto& scripts : list) {
        if (scripts)
            (void)scripts->scriptForVersion(QStringLiteral("4.2.1"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = prepareMac();
    (void)ready;
    const auto base = KnowledgeBase::initWithDocumentData(FuzzSupport::bytes(data, size));
    (void)base->idForBundleWithoutIdAtPath(kBundle);
    for (const char* name : { "com.example.fuzz", "com.example", "com.apple.finder" }) {
        const auto domain = DomainBundleIdentifier::initWithBundleId(QString::fromLatin1(name));
        (void)base->isSystemDomainIdentifier(domain);
        (void)base->groupByDomainIdentifier(domain);
        (void)base->groupBySubdomainIdentifier(domain);
        askScripts(base->preremovalScriptsForId(domain, true));
        askScripts(base->postremovalScriptsForId(domain, false));
    }
    base->prepareForNewSeparation();
    const auto item = FileItem::createTreeForPath(PathsGenerator::GetInstance().getHomeDirectory()
            + QStringLiteral("/Library/Preferences/com.example.fuzz.plist"),
        0);
    base->enumerateRecordsForFileItem(item, [](const auto&) {});
    return 0;
}
