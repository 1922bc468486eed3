// The selection configuration for the program's disk images as the maker's
// web site (or anyone between, were the certificate checks to fail) could
// serve it: decoded whole or not at all, then every entry asked what the
// selection asks of it.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Leftovers/AutoSelectByDmgConfigData.h"
#include "Model/Leftovers/AutoSelectByDmgSelectionWorkflow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const std::optional<AutoSelectByDmgConfigData> config
        = AutoSelectByDmgConfigData::fromJSON(FuzzSupport::bytes(data, size));
    if (!config)
        return 0;
    for (auto it = config->config.cbegin(); it != config->config.cend(); ++it) {
        const SelectionInfo& entry = it.value();
        // A display name is always one of the entry's own texts.
        if (const std::optional<QString> name = entry.displayName()) {
            bool found = false;
            for (const auto* stage : { &entry.c, &entry.a, &entry.e, &entry.r }) {
                if (*stage)
                    found = found || (*stage)->n.value_or(QStringList()).contains(*name)
                        || (*stage)->b.value_or(QStringList()).contains(*name);
            }
            FUZZ_CHECK(found);
        }
        const auto workflow = AutoSelectByDmgSelectionWorkflow::create(it.key(), entry);
        for (const auto stage : { AutoSelectByDmgStage::apps, AutoSelectByDmgStage::extensions,
                 AutoSelectByDmgStage::remains }) {
            workflow->prepareData(stage);
            FUZZ_CHECK(workflow->domainIdsToTest().size() <= size_t(workflow->bundleIdsToTest().size()));
            for (const QString& name : workflow->namesToTest())
                FUZZ_CHECK(workflow->acceptsName(name));
        }
    }
    return 0;
}
