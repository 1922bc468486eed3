/*
 * Takes write access to the scripts folder away, opens the access panel over a window and chooses
 * the folder in it. A handler registered beforehand records the dialog's labels, folder and mode,
 * then accepts. The answer arrives through a callback, so the test runs the loop until it comes
 * and only then compares the records and the folder's permissions.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/AppleScriptsManager2.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QTest>

#include <sys/stat.h>

namespace ScriptsFolderAccessPanelTestFile {

TEST(ScriptsFolderAccessPanel, ASheetInTheFolderThatGrantsItWhenChosen)
{
    const QString folder = AppleScriptsManager2::applicationScriptsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Without the owner's write bit, the 0700 check at the end passes only if the choice gave it
    // back.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0500), 0);
    ViewsTestSupport::RunnerScope scope;
    QMainWindow window;
    window.resize(1000, 697);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    QString directory;
    QString accept;
    QString message;
    int mode = -1;
    QString screenshot;
    scope.whenShown<QFileDialog>([&](QFileDialog& dialog) {
        directory = QFileInfo(dialog.directory().absolutePath()).canonicalFilePath();
        accept = dialog.labelText(QFileDialog::Accept);
        message = dialog.labelText(QFileDialog::LookIn);
        mode = dialog.fileMode();
        screenshot
            = ViewsTestSupport::saveScreenshot(window, { &dialog }, QStringLiteral("scripts-folder-access-panel"));
        dialog.selectFile(folder);
        // QFileDialog declares accept() protected; through the public QDialog one the same
        // override is reached.
        static_cast<QDialog&>(dialog).accept();
    });
    // Means "not answered yet": the wait below ends when the callback replaces it.
    long response = -100;
    const auto panel = AppleScriptsManager2::shared().showScriptsFolderAccessPanel(
        folder, &window, [&](long answered) { response = answered; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return response != -100; }, 30.0));
    EXPECT_EQ(response, 1);
    EXPECT_EQ(directory, QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(accept, QStringLiteral("Grant Access"));
    EXPECT_EQ(message, QStringLiteral("Grant access to selected folder"));
    EXPECT_EQ(mode, int(QFileDialog::Directory));
    EXPECT_FALSE(screenshot.isEmpty());
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0700, 0700u) << "choosing the folder grants it";
}

} // namespace ScriptsFolderAccessPanelTestFile
