/*
 * Runs the selection through applications, extensions and leftovers until one stage finds
 * something. For each stage prepareData() fills the lists to test against, makePerformer() builds
 * the finder with this object as its data source, and the finder calls back into the accepts
 * methods. A stage that finds nothing starts the next from its completion; the caller hears true
 * at the first find, or false after the last stage. The lists are refilled for each stage, so
 * stages must not overlap.
 */
#include "Model/Leftovers/AutoSelectByDmgSelectionWorkflow.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/Leftovers/AutoSelectByDmgForApps.h"
#include "Model/Leftovers/AutoSelectByDmgForExtensions.h"
#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"

#include <algorithm>

namespace {

QStringList lowerCased(const QStringList& texts)
{
    QStringList lower;
    lower.reserve(texts.size());
    for (const QString& text : texts)
        lower << text.toLower();
    return lower;
}

} // namespace

std::shared_ptr<AutoSelectByDmgSelectionWorkflow> AutoSelectByDmgSelectionWorkflow::create(
    const QString& appName, const std::optional<SelectionInfo>& config)
{
    return std::make_shared<AutoSelectByDmgSelectionWorkflow>(PassKey {}, appName, config);
}

AutoSelectByDmgSelectionWorkflow::AutoSelectByDmgSelectionWorkflow(
    PassKey, QString appName, std::optional<SelectionInfo> config)
    : m_appName(std::move(appName))
    , m_config(std::move(config))
{
}

std::optional<AutoSelectByDmgSelectionWorkflow::Stage> AutoSelectByDmgSelectionWorkflow::next(Stage stage)
{
    switch (stage) {
    case Stage::apps:
        return Stage::extensions;
    case Stage::extensions:
        return Stage::remains;
    case Stage::remains:
        break;
    }
    return std::nullopt;
}

void AutoSelectByDmgSelectionWorkflow::start(Completion completion)
{
    runStage(Stage::apps, std::move(completion));
}

void AutoSelectByDmgSelectionWorkflow::runStage(Stage stage, Completion completion)
{
    // Has to come before perform(), during which the finder already tests candidates against these
    // lists.
    prepareData(stage);
    const auto performer = makePerformer(stage);
    // Works only on an object owned by a shared pointer, as create() makes it; otherwise this call
    // throws.
    const auto self = shared_from_this();
    // The callback holds the workflow and the performer, so both last until a screen switch that
    // ends later has reported back.
    performer->perform([self, performer, stage, completion](bool found) {
        if (found) {
            if (completion)
                completion(true);
            return;
        }
        if (const std::optional<Stage> following = next(stage)) {
            self->runStage(*following, completion);
            return;
        }
        if (completion)
            completion(false);
    });
}

std::shared_ptr<AutoSelectByDmgSelectionPerformer> AutoSelectByDmgSelectionWorkflow::makePerformer(Stage stage)
{
    const auto interactor = AutoSelectByDmgInterfaceInteractor::create();
    switch (stage) {
    case Stage::extensions:
        // The performer owns a reference back to the workflow. This makes no lasting cycle because
        // the workflow does not keep the performer in a field.
        return std::make_shared<AutoSelectByDmgForExtensions>(shared_from_this(), interactor);
    case Stage::remains:
        return std::make_shared<AutoSelectByDmgForApps>(
            AutoSelectByDmgInterfaceInteractor::ScreenStateLeftovers, shared_from_this(), interactor);
    case Stage::apps:
        break;
    }
    return std::make_shared<AutoSelectByDmgForApps>(
        AutoSelectByDmgInterfaceInteractor::ScreenStateApplications, shared_from_this(), interactor);
}

void AutoSelectByDmgSelectionWorkflow::prepareData(Stage stage)
{
    QStringList names;
    QStringList bundleIds;
    const std::optional<SelectionStageInfo> entry = m_config ? m_config->stageInfo(stage) : std::nullopt;
    // An entry replaces the application's name entirely: one with only "b" as ["com.foo"] leaves
    // no names to test, and the application's name is not tried either.
    if (entry) {
        names = entry->n.value_or(QStringList());
        bundleIds = entry->b.value_or(QStringList());
    } else {
        // The application's name stands for its bundle identifier too.
        names = QStringList { m_appName };
        bundleIds = QStringList { m_appName };
    }
    // The accepts methods lower-case only the candidate, so the lists must be lowered here: "Foo"
    // configured and "FOO" listed meet as "foo".
    m_namesToTest = lowerCased(names);
    m_bundleIdsToTest = lowerCased(bundleIds);
    // The loop below appends, so without this the domains of the stage before would still match.
    m_domainIdsToTest.clear();
    for (const QString& bundleId : m_bundleIdsToTest) {
        if (bundleId.isEmpty())
            continue;
        // A null domain is left out, which lets acceptsDomainIdentifier() dereference each element
        // without a check.
        if (auto domain = DomainBundleIdentifier::initWithBundleId(bundleId))
            m_domainIdsToTest.push_back(std::move(domain));
    }
}

bool AutoSelectByDmgSelectionWorkflow::acceptsName(const QString& name) const
{
    return m_namesToTest.contains(name.toLower());
}

bool AutoSelectByDmgSelectionWorkflow::acceptsBundleIdentifier(const QString& bundleIdentifier) const
{
    return m_bundleIdsToTest.contains(bundleIdentifier.toLower());
}

bool AutoSelectByDmgSelectionWorkflow::acceptsDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& identifier) const
{
    if (!identifier)
        return false;
    const QString unique = identifier->uniqueIdentifier();
    // Compares the identifiers' texts, not the pointers, since separate objects can stand for the
    // same domain. Unlike the two tests above, it folds no case here.
    return std::any_of(m_domainIdsToTest.begin(), m_domainIdsToTest.end(),
        [&unique](const std::shared_ptr<DomainIdentifier>& domain) { return domain->uniqueIdentifier() == unique; });
}
