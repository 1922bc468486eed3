/*
 * Gives tests a small application item with a real dependencies container and list behind it,
 * listeners that record or count notices, and helpers that turn paths on disk into dependency
 * items. A test usually makes a TestApp, gets items from itemAt() and adds them to the app's list.
 * The helpers write real files and folders, so paths should come from the sandboxed library
 * directories.
 */
#pragma once

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppItemListener.h"
#include "Model/AppsList/AppItemUserListener.h"
#include "Model/AppsList/AppsContainer.h"
#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace RelatedFilesTest {

// An identifier that is just the text it was given, with no parsing or checking.
class TestDomain : public DomainIdentifier {
public:
    explicit TestDomain(QString id)
        : m_id(std::move(id))
    {
    }
    QString uniqueIdentifier() const override { return m_id; }

private:
    QString m_id;
};

// Decides only what isGroupContainer() and isLeftover() answer; Installed makes both false.
enum class AppKind { Installed, Leftover, Group };

// An application item as the applications lists make them: it owns its
// container, the container refers back to it weakly.
class TestApp : public AppsContainer {
public:
    // Built in two steps because the container needs a shared pointer to the app, which does not
    // exist until the constructor is done. An app constructed directly has a null container, and
    // list() and getDependencies() would dereference it, so tests go through here.
    static std::shared_ptr<TestApp> make(const QString& id, AppKind kind = AppKind::Installed)
    {
        auto app = std::make_shared<TestApp>(id, kind);
        app->m_container = DependenciesContainer::initWithAppItem(app);
        return app;
    }

    TestApp(const QString& id, AppKind kind)
        : m_domain(std::make_shared<TestDomain>(id))
        , m_kind(kind)
    {
    }

    std::shared_ptr<DomainIdentifier> domainIdentifier() const override { return m_domain; }
    QString displayName() const override { return m_domain->uniqueIdentifier(); }
    bool isGroupContainer() const override { return m_kind == AppKind::Group; }
    bool isLeftover() const override { return m_kind == AppKind::Leftover; }
    std::shared_ptr<DependenciesContainer> dependenciesContainer() const override { return m_container; }
    std::shared_ptr<AppDependenciesList> getDependencies() const override { return m_container->dependenciesList(); }
    // Only counted: a test compares the counter before and after a change to see whether the item
    // was told.
    void updateLeftoverInfoBecauseItemsChanged() override { ++leftoverInfoUpdates; }
    void updateInfoBecausePathsChanged() override { ++pathInfoUpdates; }

    const std::shared_ptr<DependenciesContainer>& container() const { return m_container; }
    const std::shared_ptr<AppDependenciesList>& list() const { return m_container->dependenciesList(); }

    int leftoverInfoUpdates = 0;
    int pathInfoUpdates = 0;

private:
    std::shared_ptr<DomainIdentifier> m_domain;
    AppKind m_kind;
    std::shared_ptr<DependenciesContainer> m_container;
};

// The applications list's side: which notices arrived for which item.
class RecordingAppsList : public AppItemListener {
public:
    // Notices are kept in order with repeats, so the vector's size is the number of notices. The
    // entries share ownership and keep the items alive as long as this recorder.
    void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem) override
    {
        changed.push_back(appItem);
    }
    void onAppItemSelectionChanged(const std::shared_ptr<AppsContainer>& appItem) override
    {
        selectionChanged.push_back(appItem);
    }
    void onAppItemRemoved(const std::shared_ptr<AppsContainer>& appItem) override { removed.push_back(appItem); }

    std::vector<std::shared_ptr<AppsContainer>> changed;
    std::vector<std::shared_ptr<AppsContainer>> selectionChanged;
    std::vector<std::shared_ptr<AppsContainer>> removed;
};

// Counts notices without keeping the item, for tests that need only how often the view was told.
class RecordingUserView : public AppItemUserListener {
public:
    void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>&) override { ++changes; }
    int changes = 0;
};

// Writes a file (with its folders) at a real path of the sandbox.
inline void writeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x"))
{
    // The folders come first because opening a file for writing does not create them. An existing
    // file is cut to the new content, and it is closed when the function returns, so later reads
    // see all of it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// Creates missing parents too, and an existing folder is left as it is.
inline void makeFolder(const QString& path)
{
    QDir().mkpath(path);
}

// The found file of an existing path, as the search hands it over.
inline std::shared_ptr<DepFileItem> foundFile(const QString& path, int32_t groupType)
{
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), groupType);
}

// The one shared item of an existing path (the file is written when
// missing).
inline std::shared_ptr<AppDependencyItem> itemAt(const QString& path, int32_t groupType = 8)
{
    // A folder counts as existing and is left alone, so a folder item needs makeFolder() first;
    // otherwise the path becomes a one-byte file.
    if (!QFileInfo::exists(path))
        writeFile(path);
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, groupType));
}

// Delivers the size the background calculation would find.
inline void deliverSize(const std::shared_ptr<AppDependencyItem>& item, uint64_t size)
{
    // Calls the size callback directly, so a test can choose any size, whatever the file on disk
    // holds, without waiting for a calculation.
    item->getFileItemData()->onSizeCalculated(size);
}

} // namespace RelatedFilesTest
