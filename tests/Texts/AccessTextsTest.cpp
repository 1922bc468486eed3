/*
 * Checks the texts that ask for access to the Applications folder, the Home folder and a folder
 * picked by name. One list of rows pairs each table and key with its English text and the accessor
 * that should read it; the list is both registered for use beyond this test and checked here row
 * by row. A second test feeds translated link targets through German tables and looks at which are
 * kept and which give way to the English address. It changes the default locale and the main
 * bundle, both of which are state of the whole process.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/AccessUserFolderLocalizable.h"
#include "Views/Texts/SpotlightWCLocalizable.h"
#include "Views/Texts/WelcomeScreenLocalizable.h"

namespace AccessTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& accessRows()
{
    // Being local to the function, the list is built on the first call, so the registration below
    // can use it while static data is still being set up. Several keys share one English text:
    // "Confirm" stands under keys in all three tables, and both
    // WrongPathSelectedAlertDefaultButton entries say "OK". The English alone therefore can't show
    // that an accessor reads the right key. The last row is written out in full because its
    // accessor takes a folder name; that name holds "%1$@", which has to come out unchanged
    // instead of being taken for a placeholder.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "LabelTextUnderTitle",
            "Grant Access to <b>Applications</b> Folder", &WelcomeScreenLocalizable::labelUnderTitle),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "Confirm", "Confirm", &WelcomeScreenLocalizable::confirm),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "BottomDescription",
            "Click <b>Confirm</b> to grant access to Applications folder and get applications list.\nOr just drag and "
            "drop Applications folder to the window.",
            &WelcomeScreenLocalizable::bottomDescription),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "WrongPathSelectedAlertMessageText",
            "Please grant access to Applications folder", &WelcomeScreenLocalizable::wrongPathSelectedAlertMessageText),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "WrongPathSelectedAlertDefaultButton", "OK",
            &WelcomeScreenLocalizable::wrongPathSelectedAlertDefaultButton),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "WrongPathSelectedAlertInformativeText",
            "Select Applications folder and press the Confirm button.",
            &WelcomeScreenLocalizable::wrongPathSelectedAlertInformativeText),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "OpenPanelMessage",
            "Press the Confirm button to grant access to Applications folder",
            &WelcomeScreenLocalizable::openPanelMessage),
        fixedTextRow(WelcomeScreenLocalizable::kTableName, "OpenPanelConfirmButton", "Confirm",
            &WelcomeScreenLocalizable::openPanelConfirmButton),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "GrantAccessToFolder",
            "Grant Access to <b>Home</b> Folder", &AccessUserFolderLocalizable::grantAccessToFolder),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "ConfirmLabel", "Confirm",
            &AccessUserFolderLocalizable::confirmLabel),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "ClickConfirmMessage",
            "Click <b>Confirm</b> to choose your Home folder, find all applications' service files.\nOr just drag and "
            "drop Home folder to the window. <a>What is the Home folder</a>",
            &AccessUserFolderLocalizable::clickConfirmMessage),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "ClickConfirmMessageLink",
            "https://oruvex.com/blog/mac-home-folder?utm_source=Brisko%20Pro&utm_medium=from%20app",
            &AccessUserFolderLocalizable::clickConfirmMessageLink),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "ConfirmButton", "Confirm",
            &AccessUserFolderLocalizable::confirmButton),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "WrongPathSelectedAlertMessageText",
            "Please grant access to Home folder", &AccessUserFolderLocalizable::wrongPathSelectedAlertMessageText),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "WrongPathSelectedAlertDefaultButton", "OK",
            &AccessUserFolderLocalizable::wrongPathSelectedAlertDefaultButton),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "WrongPathSelectedAlertInformativeText",
            "Select Home folder and press the Confirm button.",
            &AccessUserFolderLocalizable::wrongPathSelectedAlertInformativeText),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "OpenPanelMessage",
            "Press the Confirm button to grant access to Home folder", &AccessUserFolderLocalizable::openPanelMessage),
        fixedTextRow(AccessUserFolderLocalizable::kTableName, "OpenPanelConfirmButton", "Confirm",
            &AccessUserFolderLocalizable::openPanelConfirmButton),
        fixedTextRow(SpotlightWCLocalizable::kTableName, "GrantAccessDialogue_ConfirmButtonTitle", "Confirm",
            &SpotlightWCLocalizable::confirmButtonTitle),
        { SpotlightWCLocalizable::kTableName, "GrantAccessDialogue_Title",
            "Press the Confirm button to grant access to the folder \"%@\"",
            [] { return SpotlightWCLocalizable::grantAccessDialogueTitleWithFolderName("/Volumes/Backup %1$@/Docs"); },
            "Press the Confirm button to grant access to the folder \"/Volumes/Backup %1$@/Docs\"" },
    };
    return rows;
}

// The variable exists only so that its initializer runs the registration before the tests start;
// nothing reads the value, hence the attribute.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(accessRows());

TEST(AccessTextsTest, EveryTextReadsItsOwnKey)
{
    // Uses the same rows that were registered, so a text added to the list is covered by both.
    expectEveryRowReadsItsOwnKey(accessRows());
}

// A translated link target is followed only when it is a web address.
TEST(AccessTextsTest, HomeFolderLinkAcceptsOnlyWebAddresses)
{
    // Matches the "de" tables added below. The default locale is not put back afterwards, so a
    // test that depends on a language has to set its own.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The same address as in the ClickConfirmMessageLink row above; the two have to be changed
    // together.
    const QString english
        = QStringLiteral("https://oruvex.com/blog/mac-home-folder?utm_source=Brisko%20Pro&utm_medium=from%20app");
    struct Case {
        QByteArray translation;
        QString expected;
    };
    const Case cases[] = {
        { "https://oruvex.com/de/blog/mac-home-folder", "https://oruvex.com/de/blog/mac-home-folder" },
        { "http://oruvex.de/blog/home?x=1", "http://oruvex.de/blog/home?x=1" },
        { "HTTPS://oruvex.com/blog", "HTTPS://oruvex.com/blog" },
        { "file:///etc/passwd", english },
        { "javascript:alert(document.cookie)", english },
        { "ftp://oruvex.com/blog", english },
        { "//oruvex.com/blog", english },
        { "https://", english },
        { "http:blog", english },
        { "What is the Home folder", english },
        { "", english },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A bundle of its own per case: tables are read once per bundle.
        TestBundle bundle(QStringLiteral("/Applications/Link %1.app").arg(i));
        // The translation is pasted between the quotes unescaped, so a case must not contain a
        // quote or a backslash. The table has to be in place before the accessor's first lookup in
        // this bundle.
        ASSERT_TRUE(bundle.addTable("de", AccessUserFolderLocalizable::kTableName,
            "\"ClickConfirmMessageLink\" = \"" + cases[i].translation + "\";\n"));
        bundle.makeMain();
        // A mismatch is reported with its translation and the loop goes on, so one run shows every
        // case that differs.
        EXPECT_EQ(AccessUserFolderLocalizable::clickConfirmMessageLink(), cases[i].expected)
            << cases[i].translation.toStdString();
    }
}

} // namespace

} // namespace AccessTextsTestFile
