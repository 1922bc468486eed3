/*
 * Plays the user in Qt file dialogs that Platform::OpenPanel puts up, and checks what the panel
 * hands back. Each run first registers a handler with RunnerScope::whenShown and then calls
 * ModalRunner::runPanel, which gives its answer once the dialog has ended; the handler therefore
 * has to accept, click or reject. What the handler sees travels out through captured locals. The
 * runs of the folder test build on one another, because a confirmed panel decides where a later
 * one without a folder opens.
 */
#include <gtest/gtest.h>

#include "Platform/UI/SavePanel.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include "Platform/Dispatch/RunLoop.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace FilePanelTestFile {

namespace {

// Runs an open panel for folders and answers where it first showed; `act`
// then ends it as the user would.
QString shownFolder(
    ViewsTestSupport::RunnerScope& scope, Platform::OpenPanel& panel, const std::function<void(QFileDialog&)>& act)
{
    QString shown;
    scope.whenShown<QFileDialog>([&shown, act](QFileDialog& dialog) {
        // The folder is read before act runs, because act may move the dialog elsewhere, as the
        // setDirectory calls further down do.
        shown = dialog.directory().absolutePath();
        act(dialog);
    });
    panel.canChooseDirectories = true;
    panel.canChooseFiles = false;
    Platform::ModalRunner::shared()->runPanel(panel);
    return shown;
}

// Selects the entries of the shown folder in the panel's list, as clicks
// with Command held would, once the folder is read.
bool selectInList(QFileDialog& dialog, const QStringList& paths)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!list || !model)
        return false;
    // True once the model has a valid index for every path. If that takes longer than 30 seconds,
    // the function gives up and leaves the selection as it was.
    const auto shown = [&] {
        for (const QString& path : paths) {
            if (!model->index(path).isValid())
                return false;
        }
        return true;
    };
    if (!Platform::RunLoop::runUntil(shown, 30.0))
        return false;
    // Select adds to what is selected already, so the old selection has to go first; the loop can
    // then add several paths one after the other.
    list->selectionModel()->clearSelection();
    for (const QString& path : paths)
        list->selectionModel()->select(model->index(path), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

// Finds the button by its role and not by its text, since the panel's prompt replaces the text.
// The answer is null without a button box or an accepting button, which the caller has to check
// for.
QPushButton* confirmingButton(QFileDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons)
        return nullptr;
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

} // namespace

TEST(FilePanel, APanelForFilesAndFoldersTakesEitherAndSeveralWhenAllowed)
{
    ViewsTestSupport::RunnerScope scope;
    const QString folder = QDir::homePath() + "/Downloads";
    ASSERT_TRUE(QDir().mkpath(folder + "/Kept Folder"));
    for (const QString& name : { QStringLiteral("Setup.dmg"), QStringLiteral("Tool.pkg") }) {
        // Opening for writing creates the file, and the destructor closes it at the end of each
        // turn, so two empty files remain for the panel to list.
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Case {
        bool several;
        QStringList selected;
    };
    // One file alone, one folder alone, then two files and a folder together. The folder has no
    // dmg or pkg suffix, so these cases also check that allowedFileTypes does not keep folders
    // from being chosen.
    const Case cases[] = {
        { false, { folder + "/Setup.dmg" } },
        { false, { folder + "/Kept Folder" } },
        { true, { folder + "/Setup.dmg", folder + "/Kept Folder", folder + "/Tool.pkg" } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.selected.join(", ").toStdString());
        bool enabled = false;
        bool selected = false;
        QString prompt;
        QString named;
        scope.whenShown<QFileDialog>([&](QFileDialog& dialog) {
            selected = selectInList(dialog, each.selected);
            QPushButton* confirm = confirmingButton(dialog);
            enabled = confirm && confirm->isEnabled();
            prompt = confirm ? confirm->text() : QString();
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                named = name->text();
            if (each.several)
                ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("open-panel-files-and-folders"));
            // The dialog has to end either way. With a missing or disabled button, reject lets
            // runPanel return, and the expectations below report the failure.
            if (enabled)
                confirm->click();
            else
                dialog.reject();
        });
        Platform::OpenPanel panel;
        panel.directoryPath = folder;
        panel.canChooseDirectories = true;
        panel.canChooseFiles = true;
        panel.allowsMultipleSelection = each.several;
        panel.allowedFileTypes = { QStringLiteral("dmg"), QStringLiteral("pkg") };
        panel.prompt = QStringLiteral("Add");
        const long response = Platform::ModalRunner::shared()->runPanel(panel);
        EXPECT_TRUE(selected);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(prompt, "Add");
        // The name field names every selected entry, the folder too.
        for (const QString& path : each.selected)
            EXPECT_TRUE(named.contains(QFileInfo(path).fileName())) << named.toStdString();
        EXPECT_EQ(response, Platform::ModalRunner::ModalResponseOK);
        QStringList chosen = panel.chosenPaths;
        QStringList expected = each.selected;
        // The order of the chosen paths is not checked: both lists are sorted, so the third case
        // holds in whatever order the panel reports its three entries.
        chosen.sort();
        expected.sort();
        EXPECT_EQ(chosen, expected);
    }
}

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
    // The folder it opened in is not checked here; this run is there to confirm a choice for the
    // next panel.
    shownFolder(scope, confirmed, [&](QFileDialog& dialog) {
        dialog.setDirectory(documents);
        dialog.selectFile(documents + "/Chosen");
        // QFileDialog makes accept protected while QDialog has it public. The cast gets past that,
        // and the virtual call still lands in QFileDialog's own accept.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(confirmed.chosenPath(), documents + "/Chosen");
    Platform::OpenPanel next;
    // What is remembered is the folder the dialog was showing, Documents, and not the folder
    // chosen inside it, Documents/Chosen.
    EXPECT_EQ(shownFolder(scope, next, cancel), documents);

    // A panel that names its folder opens there.
    Platform::OpenPanel named;
    named.directoryPath = elsewhere;
    // Documents is still the remembered folder at this point, so this shows that directoryPath
    // wins over it.
    EXPECT_EQ(shownFolder(scope, named, cancel), elsewhere);
}

} // namespace FilePanelTestFile
