#pragma once

#include "Model/Leftovers/AutoSelectByDmgConfigData.h"
#include "Model/Leftovers/AutoSelectByDmgDataSource.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AutoSelectByDmgSelectionPerformer;
class DomainIdentifier;

// Looks for what stands for the application of a recognised disk image, in
// three stages: the installed applications, the extensions, the leftovers.
// The first stage that finds something shows it in the main window and ends
// the selection; nothing is marked for removal. Each stage tests the names
// and bundle identifiers of the application's configuration entry (its
// stage's own, else the common one), or, without one, the application name
// as both; every comparison is of whole lower-cased texts, never a pattern.
// Main thread.
class AutoSelectByDmgSelectionWorkflow : public AutoSelectByDmgDataSource,
                                         public std::enable_shared_from_this<AutoSelectByDmgSelectionWorkflow> {
    struct PassKey { };

public:
    using Stage = AutoSelectByDmgStage;
    using Completion = std::function<void(bool found)>;

    static std::shared_ptr<AutoSelectByDmgSelectionWorkflow> create(
        const QString& appName, const std::optional<SelectionInfo>& config);
    AutoSelectByDmgSelectionWorkflow(PassKey, QString appName, std::optional<SelectionInfo> config);

    // Runs the stages; the completion, on the main thread and once, hears
    // whether a stage found something.
    void start(Completion completion);

    bool acceptsName(const QString& name) const override;
    bool acceptsBundleIdentifier(const QString& bundleIdentifier) const override;
    bool acceptsDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const override;

    // The lists of the current stage.
    void prepareData(Stage stage);
    const QStringList& namesToTest() const { return m_namesToTest; }
    const QStringList& bundleIdsToTest() const { return m_bundleIdsToTest; }
    const std::vector<std::shared_ptr<DomainIdentifier>>& domainIdsToTest() const { return m_domainIdsToTest; }

    static std::optional<Stage> next(Stage stage);

private:
    std::shared_ptr<AutoSelectByDmgSelectionPerformer> makePerformer(Stage stage);
    void runStage(Stage stage, Completion completion);

    const QString m_appName;
    const std::optional<SelectionInfo> m_config;
    QStringList m_bundleIdsToTest;
    QStringList m_namesToTest;
    std::vector<std::shared_ptr<DomainIdentifier>> m_domainIdsToTest;
};
