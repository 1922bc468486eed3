#include <gtest/gtest.h>

#include "Platform/UI/SavePanel.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDir>
#include <QFileDialog>

namespace {

// Runs an open panel for folders and answers where it first showed; `act`
// then ends it as the user would.
QString shownFolder(
    ViewsTestSupport::RunnerScope& scope, Platform::OpenPanel& panel, const std::function<void(QFileDialog&)>& act)
{
    QString shown;
    scope.whenShown<QFileDialog>([&shown, act](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        act(dialog);
    });
    panel.canChooseDirectories = true;
    panel.canChooseFiles = false;
    Platform::ModalRunner::shared()->runPanel(panel);
    return shown;
}

} // namespace

TEST(FilePanel, WithoutAFolderItOpensInTheHomeFolderThenWhereTheLastConfirmedOneWas)
{
    ViewsTestSupport::RunnerScope scope;
    const QString home = QDir::homePath();
    const QString documents = home + "/Documents";
    const QString elsewhere = home + "/Music";
    ASSERT_TRUE(QDir().mkpath(documents + "/Chosen"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_NE(QDir::currentPath(), home) << "the working folder must differ for the test to tell";

    const auto cancel = [](QFileDialog& dialog) { dialog.reject(); };
    Platform::OpenPanel first;
    EXPECT_EQ(shownFolder(scope, first,
                  [](QFileDialog& dialog) {
                      ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("open-panel-home"));
                      dialog.reject();
                  }),
        home);

    // A cancelled panel leaves the next one where it was.
    Platform::OpenPanel moved;
    EXPECT_EQ(shownFolder(scope, moved,
                  [&](QFileDialog& dialog) {
                      dialog.setDirectory(elsewhere);
                      dialog.reject();
                  }),
        home);

    Platform::OpenPanel confirmed;
    shownFolder(scope, confirmed, [&](QFileDialog& dialog) {
        dialog.setDirectory(documents);
        dialog.selectFile(documents + "/Chosen");
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(confirmed.chosenPath(), documents + "/Chosen");
    Platform::OpenPanel next;
    EXPECT_EQ(shownFolder(scope, next, cancel), documents);

    // A panel that names its folder opens there.
    Platform::OpenPanel named;
    named.directoryPath = elsewhere;
    EXPECT_EQ(shownFolder(scope, named, cancel), elsewhere);
}
