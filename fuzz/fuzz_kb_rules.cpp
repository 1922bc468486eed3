// The custom-domain rule language over a fixed Info dictionary: any JSON
// text answers true or false, within the test's time limit.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/KnowledgeBase/CDValidator.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

// Mixes value types so that rules meet more than strings: integers, a boolean, a real number, a
// date, raw bytes, a list of texts with a number in it, and a dictionary holding a list of
// dictionaries (Nested, Inner, first element, k gives 0).
QVariantMap infoDictionary()
{
    return { { QStringLiteral("CFBundleName"), QStringLiteral("Sketchbook") },
        { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.sketchbook") },
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral("4.2.1") },
        { QStringLiteral("CFBundleVersion"), qint64(421) }, { QStringLiteral("LSUIElement"), true },
        { QStringLiteral("Ratio"), 1.5 },
        { QStringLiteral("Tags"), QVariantList { QStringLiteral("paint"), QStringLiteral("draw"), qint64(3) } },
        { QStringLiteral("Nested"),
            QVariantMap { { QStringLiteral("Inner"), QVariantList { QVariantMap { { QStringLiteral("k"), 0 } } } } } },
        { QStringLiteral("Data"), QByteArray("\x01\x02", 2) },
        { QStringLiteral("Date"), QDateTime::fromSecsSinceEpoch(1'000'000'000) } };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    // Built once and const, so every input is tested against the same values.
    static const QVariant info = infoDictionary();
    // Text that is not valid JSON gives a null document, for which isArray() is false. An object
    // such as {"a":1} parses but is skipped as well; only a top-level array reaches the validator.
    const QJsonDocument rule = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    if (rule.isArray())
        (void)CDValidator::testPlist(info, rule.array());
    return 0;
}
