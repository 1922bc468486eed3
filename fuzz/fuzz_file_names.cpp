// Names of files and folders as other programs leave them, through what
// the separation reads of a name: the process a report names, the
// application a help book's cache names, a team's or group's prefix, the
// words and forms the name searches compare, helper words, versions and
// edition stems. Each answer is a part of the name, never more.

#include "FuzzSupport.h"

#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QSet<QString> genericWords { QStringLiteral("pro"), QStringLiteral("data"), QStringLiteral("mac"),
        QStringLiteral("helper"), QStringLiteral("desktop") };
    const QString name = QString::fromUtf8(FuzzSupport::bytes(data, size));
    for (const bool isDir : { false, true }) {
        const QString used = DepFileItem::nameUsedToSeparate(name, isDir);
        const QString process = DepFileItem::nameOfReportedProcess(used);
        FUZZ_CHECK(used.startsWith(process));
        const QString book = DepFileItem::nameOfHelpBook(used);
        FUZZ_CHECK(used.startsWith(book));
    }
    FUZZ_CHECK(name.endsWith(SeparatorByDomain::withoutGroupPrefixes(name)));
    (void)SeparatorByDomain::hasTeamPrefix(name);
    const NamePreparedForSeparators prepared(name);
    const QString word = prepared.alphanumericName();
    (void)SeparatorByName::isMadeOfHelperWords(word);
    (void)SeparatorByName::isHelperOfLevel(word, word.left(word.size() / 2));
    const QString version = SeparatorByName::trailingVersion(name);
    FUZZ_CHECK(version.isNull() || name.contains(version));
    const QString stem = SeparatorByName::editionStem(word, genericWords);
    FUZZ_CHECK(stem.isNull() || word.toLower().startsWith(stem));
    return 0;
}
