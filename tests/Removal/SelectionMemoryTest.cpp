// The user's selection carried over a rescan that makes every related file
// anew.

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/Removal/SelectionMemory.h"
#include "RemovalFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace SelectionMemoryTestFile {

using namespace RemovalFixture;

namespace {

// Paths of the files chosen for removal, with the home folder shortened. They are sorted so that a
// comparison does not depend on the order in which a scan found them.
QStringList selectedPaths(const std::shared_ptr<AppsContainer>& item)
{
    QStringList paths;
    for (const auto& file : item->getDependencies()->getRemoveList())
        paths << tilde(file->getPath());
    paths.sort();
    return paths;
}

// Leftovers are kept in a list apart from the installed applications, so the memory has to be
// given both.
void rememberBothLists(SelectionMemory& memory)
{
    const auto manager = AppsListManager::GetInstance();
    memory.saveSelectionOfList(manager->getList());
    memory.saveSelectionOfList(manager->getLeftovers());
}

// Fetches the lists at the time of the call, so that after a rescan the selection goes to the
// newly made items.
void applyToBothLists(const SelectionMemory& memory)
{
    const auto manager = AppsListManager::GetInstance();
    memory.applySelectionToList(manager->getList());
    memory.applySelectionToList(manager->getLeftovers());
}

} // namespace

TEST(SelectionMemoryTest, TheSelectionOfEachApplicationComesBackAfterARescan)
{
    ASSERT_TRUE(buildAndScan());
    const QString supportPath = fromHome(QStringLiteral("Library/Application Support/Tallyho"));
    const QString cachesPath = fromHome(QStringLiteral("Library/Caches/com.tallyho.mac"));
    relatedFile(application(kTallyho), supportPath)->setSelection(true);
    relatedFile(application(kTallyho), cachesPath)->setSelection(true);
    leftover(kGone)->dependenciesContainer()->setSelection(true);
    // Selected through the container, so the files this took are read back here and compared
    // later, not written out by hand.
    const QStringList goneSelected = selectedPaths(leftover(kGone));
    ASSERT_FALSE(goneSelected.isEmpty());

    const auto memory = SelectionMemory::init();
    rememberBothLists(*memory);
    // Unselected applications leave no key; a path is stored once.
    memory->saveSelectionInDomainIdentifier(DomainBundleIdentifier::initWithBundleId(kTallyho), supportPath);
    // A missing identifier and, on the next line, an empty path must leave no trace, or the count
    // below would not be 2.
    memory->saveSelectionInDomainIdentifier(nullptr, supportPath);
    memory->saveSelectionInDomainIdentifier(DomainBundleIdentifier::initWithBundleId(kMarlin), QString());
    const auto remembered = memory->selection();
    // Tallyho and the leftover. The support folder was saved once through the list and once by
    // hand, yet appears once in its set.
    EXPECT_EQ(remembered.size(), 2);
    EXPECT_EQ(remembered.value("bi:com.tallyho.mac"), (QSet<QString> { supportPath, cachesPath }));

    // Between the scans the caches go; the rescan makes new items.
    ASSERT_TRUE(QDir(cachesPath).removeRecursively());
    // Holding on to the old item keeps its address in use, so a different pointer after the rescan
    // proves a new object.
    const auto before = relatedFile(application(kTallyho), supportPath);
    ASSERT_TRUE(scan());
    const auto tallyho = application(kTallyho);
    ASSERT_NE(relatedFile(tallyho, supportPath), before);
    // Shows that the rescan alone loses the selection; otherwise the checks after applying would
    // prove nothing.
    EXPECT_TRUE(selectedPaths(tallyho).isEmpty());
    // Selected by hand after the rescan: applying deselects nothing.
    const auto preferences
        = relatedFile(tallyho, fromHome(QStringLiteral("Library/Preferences/com.tallyho.mac.plist")));
    preferences->setSelection(true);

    applyToBothLists(*memory);
    // The support folder comes from the memory and the preferences from the selection by hand. The
    // caches are remembered too but no longer exist, so they are passed over.
    EXPECT_EQ(text(selectedPaths(tallyho)),
        text({ "~/Library/Application Support/Tallyho", "~/Library/Preferences/com.tallyho.mac.plist" }));
    EXPECT_EQ(text(selectedPaths(leftover(kGone))), text(goneSelected));
    EXPECT_TRUE(selectedPaths(application(kMarlin)).isEmpty());

    // A second application changes nothing, nor the memory.
    applyToBothLists(*memory);
    EXPECT_EQ(selectedPaths(tallyho).size(), 2);
    // The path of the deleted caches stays in the memory as well: applying a selection does not
    // prune it.
    EXPECT_EQ(memory->selection(), remembered);
}

TEST(SelectionMemoryTest, ARememberedApplicationThatIsGoneOrAPathOfAnotherApplicationIsIgnored)
{
    ASSERT_TRUE(buildAndScan());
    const QString marlinCaches = fromHome(QStringLiteral("Library/Caches/com.marlin.editor"));
    const auto memory = SelectionMemory::init();
    memory->saveSelectionInDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.nobody.app"), marlinCaches);
    // Tallyho never had Marlin's caches.
    memory->saveSelectionInDomainIdentifier(DomainBundleIdentifier::initWithBundleId(kTallyho), marlinCaches);
    // A missing list is accepted both here and when applying, below, and changes nothing.
    memory->saveSelectionOfList(nullptr);
    applyToBothLists(*memory);
    memory->applySelectionToList(nullptr);
    // Marlin does have these caches, but they were remembered under other identifiers: a path
    // selects a file only within the application it was saved for.
    EXPECT_TRUE(selectedPaths(application(kMarlin)).isEmpty());
    EXPECT_TRUE(selectedPaths(application(kTallyho)).isEmpty());
}

} // namespace SelectionMemoryTestFile
