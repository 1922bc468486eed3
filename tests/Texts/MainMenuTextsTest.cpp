/*
 * Checks the titles of the main menu: their English wording, the use of a translation, and the way
 * the application's name is put into a title. The rows are gathered in one chained expression and
 * registered before main() runs, and this list is not walked again by the tests below. Those tests
 * set a default locale and a main bundle first, because the title functions take no language or
 * bundle as an argument.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TextsTestUtil.h"
#include "Views/Texts/MainMenuLocalizable.h"

namespace MainMenuTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

[[maybe_unused]] const int mainMenuLocalizableRows = registerCatalogueRows(
    TableRows("MainMenuLocalizable")
        .text("File", "File", MainMenuLocalizable::file)
        .text("Edit", "Edit", MainMenuLocalizable::edit)
        .text("View", "View", MainMenuLocalizable::view)
        .text("Select", "Select", MainMenuLocalizable::select)
        .text("Window", "Window", MainMenuLocalizable::window)
        .text("Help", "Help", MainMenuLocalizable::help)
        .formatted(
            "AboutApp", "About %@", [] { return MainMenuLocalizable::aboutApp("Pixel Forge"); }, "About Pixel Forge")
        .text("Preferences", "Preferences\u2026", MainMenuLocalizable::preferences)
        .formatted(
            "RateApp", "Rate %@", [] { return MainMenuLocalizable::rateApp("Pixel Forge"); }, "Rate Pixel Forge")
        .text("Services", "Services", MainMenuLocalizable::services)
        .formatted(
            "HideApp", "Hide %@", [] { return MainMenuLocalizable::hideApp("Pixel Forge"); }, "Hide Pixel Forge")
        .text("HideOthers", "Hide Others", MainMenuLocalizable::hideOthers)
        .text("ShowAll", "Show All", MainMenuLocalizable::showAll)
        .formatted(
            "QuitApp", "Quit %@", [] { return MainMenuLocalizable::quitApp("Pixel Forge"); }, "Quit Pixel Forge")
        .text("CheckForUpdates", "Check for Updates\u2026", MainMenuLocalizable::checkForUpdates)
        .text("Share", "Share", MainMenuLocalizable::share)
        .text("Rescan", "Rescan", MainMenuLocalizable::rescan)
        .text("UninstallApplication", "Uninstall Application...", MainMenuLocalizable::uninstallApplication)
        .text("ResetApplication", "Reset Application...", MainMenuLocalizable::resetApplication)
        .text("RevealInFinder", "Reveal in Finder", MainMenuLocalizable::revealInFinder)
        .text("GetInfo", "Get Info", MainMenuLocalizable::getInfo)
        .text("Applications", "Applications", MainMenuLocalizable::applications)
        .text("Remains", "Remains", MainMenuLocalizable::remains)
        .text("Extensions", "Extensions", MainMenuLocalizable::extensions)
        .text("ShowScanResults", "Overall Information", MainMenuLocalizable::showScanResults)
        .text("AllApplications", "All Applications", MainMenuLocalizable::allApplications)
        .text("AllRemains", "All Remains", MainMenuLocalizable::allRemains)
        .text("LargeAndOld", "Large & Old", MainMenuLocalizable::largeAndOld)
        .text("SelectedApplications", "Selected Applications", MainMenuLocalizable::selectedApplications)
        .text("SelectedRemains", "Selected Remains", MainMenuLocalizable::selectedRemains)
        .text("HelpDesk", "Help Desk", MainMenuLocalizable::helpDesk)
        .text("SelectAllApplications", "Select All Applications", MainMenuLocalizable::selectAllApplications)
        .text("SelectAllRemains", "Select All Remains", MainMenuLocalizable::selectAllRemains)
        .text("SelectAllExtensions", "Select All Extensions", MainMenuLocalizable::selectAllExtensions)
        .text("ResetAllApplications", "Reset All Applications", MainMenuLocalizable::resetAllApplications)
        .text("DeselectAll", "Deselect All", MainMenuLocalizable::deselectAll)
        .text("Close", "Close", MainMenuLocalizable::close)
        .text("Minimize", "Minimize", MainMenuLocalizable::minimize)
        .text("EnterFullScreen", "Enter Full Screen", MainMenuLocalizable::enterFullScreen)
        .text("ExitFullScreen", "Exit Full Screen", MainMenuLocalizable::exitFullScreen)
        .formatted(
            "HelpApp", "%@ Help", [] { return MainMenuLocalizable::helpApp("Pixel Forge"); }, "Pixel Forge Help")
        .text("ProductTour", "Product Tour", MainMenuLocalizable::productTour)
        .text("HowToUseThisFeature", "How to Use This Feature?", MainMenuLocalizable::howToUseThisFeature)
        .text("UpdateApplicationsData", "Update Applications Data", MainMenuLocalizable::updateApplicationsData)
        .text("CreateReport", "Create Report", MainMenuLocalizable::createReport)
        .text("ResetUserDefaults", "Reset UserDefaults", MainMenuLocalizable::resetUserDefaults)
        .text("News", "News", MainMenuLocalizable::news)
        .text("ContactUs", "Contact Us...", MainMenuLocalizable::contactUs)
        .text("Edit_Cut", "Cut", MainMenuLocalizable::editCut)
        .text("Edit_Copy", "Copy", MainMenuLocalizable::editCopy)
        .text("Edit_Paste", "Paste", MainMenuLocalizable::editPaste)
        .text("Edit_PasteAndMatchStyle", "Paste and Match Style", MainMenuLocalizable::editPasteAndMatchStyle)
        .text("Edit_Delete", "Delete", MainMenuLocalizable::editDelete)
        .text("Edit_SelectAll", "Select All", MainMenuLocalizable::editSelectAll)
        .text("Edit_Find", "Find", MainMenuLocalizable::editFind)
        .text("Edit_SpellingAndGrammar", "Spelling and Grammar", MainMenuLocalizable::editSpellingAndGrammar)
        .text("Edit_Substitutions", "Substitutions", MainMenuLocalizable::editSubstitutions)
        .text("Edit_Transformations", "Transformations", MainMenuLocalizable::editTransformations)
        .text("Edit_Speech", "Speech", MainMenuLocalizable::editSpeech)
        .text("Edit_Find_Find", "Find\u2026", MainMenuLocalizable::editFindFind)
        .text("Edit_Find_FindAndReplace", "Find and Replace\u2026", MainMenuLocalizable::editFindAndReplace)
        .text("Edit_Find_FindNext", "Find Next", MainMenuLocalizable::editFindNext)
        .text("Edit_Find_FindPrevious", "Find Previous", MainMenuLocalizable::editFindPrevious)
        .text("Edit_Find_UseSelectionForFind", "Use Selection for Find", MainMenuLocalizable::editUseSelectionForFind)
        .text("Edit_Find_JumpToSelection", "Jump to Selection", MainMenuLocalizable::editJumpToSelection)
        .text("Edit_SpellingAndGrammar_ShowSpellingAndGrammar", "Show Spelling and Grammar",
            MainMenuLocalizable::editShowSpellingAndGrammar)
        .text(
            "Edit_SpellingAndGrammar_CheckDocumentNow", "Check Document Now", MainMenuLocalizable::editCheckDocumentNow)
        .text("Edit_SpellingAndGrammar_CheckSpellingWhileTyping", "Check Spelling While Typing",
            MainMenuLocalizable::editCheckSpellingWhileTyping)
        .text("Edit_SpellingAndGrammar_CheckGrammarWithSpelling", "Check Grammar With Spelling",
            MainMenuLocalizable::editCheckGrammarWithSpelling)
        .text("Edit_SpellingAndGrammar_CorrectSpellingAutomatically", "Correct Spelling Automatically",
            MainMenuLocalizable::editCorrectSpellingAutomatically)
        .text("Edit_Substitutions_ShowSubstitutions", "Show Substitutions", MainMenuLocalizable::editShowSubstitutions)
        .text("Edit_Substitutions_SmartCopyPaste", "Smart Copy/Paste", MainMenuLocalizable::editSmartCopyPaste)
        .text("Edit_Substitutions_SmartQuotes", "Smart Quotes", MainMenuLocalizable::editSmartQuotes)
        .text("Edit_Substitutions_SmartDashes", "Smart Dashes", MainMenuLocalizable::editSmartDashes)
        .text("Edit_Substitutions_SmartLinks", "Smart Links", MainMenuLocalizable::editSmartLinks)
        .text("Edit_Substitutions_DataDetectors", "Data Detectors", MainMenuLocalizable::editDataDetectors)
        .text("Edit_Substitutions_TextReplacement", "Text Replacement", MainMenuLocalizable::editTextReplacement)
        .text("Edit_Transformations_MakeUpperCase", "Make Upper Case", MainMenuLocalizable::editMakeUpperCase)
        .text("Edit_Transformations_MakeLowerCase", "Make Lower Case", MainMenuLocalizable::editMakeLowerCase)
        .text("Edit_Transformations_Capitalize", "Capitalize", MainMenuLocalizable::editCapitalize)
        .text("Edit_Speech_StartSpeaking", "Start Speaking", MainMenuLocalizable::editStartSpeaking)
        .text("Edit_Speech_StopSpeaking", "Stop Speaking", MainMenuLocalizable::editStopSpeaking)
        .take());

// Covers a translation that has a table but not all of its keys: the fallback works for each title
// separately, so one menu can show both languages.
TEST(MainMenuTextsTest, ATranslationMissingAKeyShowsThatTitleInEnglish)
{
    // Makes German the language of the lookups below; the setting lasts for the process until
    // another test changes it.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    // Three keys of different kinds are translated: a plain title, one with a placeholder and one
    // with a nested key. Everything else in this table stays missing. The ASSERT ends the test if
    // the table cannot be added, as the German comparisons would then fail for the wrong reason.
    ASSERT_TRUE(bundle.addTable("de", "MainMenuLocalizable",
        "\"File\" = \"Ablage\";\n\"AboutApp\" = \"Info zu %@\";\n\"Edit_Find_FindNext\" = \"Weitersuchen\";"));
    // The title functions look in the main bundle, so this has to come before the first of them is
    // called.
    bundle.makeMain();
    EXPECT_EQ(MainMenuLocalizable::file(), "Ablage");
    // The name goes into the translated format: "Info zu %@" with "Brisko" gives "Info zu Brisko".
    EXPECT_EQ(MainMenuLocalizable::aboutApp("Brisko"), "Info zu Brisko");
    EXPECT_EQ(MainMenuLocalizable::editFindNext(), "Weitersuchen");
    // The German table exists but lacks this key, so the English title comes back and not an empty
    // text or the key.
    EXPECT_EQ(MainMenuLocalizable::edit(), "Edit");
    // The fallback also holds for a format: the missing "QuitApp" uses the English "Quit %@", and
    // the name is still filled in.
    EXPECT_EQ(MainMenuLocalizable::quitApp("Brisko"), "Quit Brisko");
}

// The application's name is a value of the format, never part of it.
TEST(MainMenuTextsTest, TheApplicationNameIsInsertedAsItIs)
{
    // Replaces the German locale that the test above leaves behind, since the expected titles here
    // are English.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TestBundle().makeMain();
    // The name contains a lone percent sign and two sequences that look like placeholders. If it
    // were pasted into the format before formatting, or the finished title were formatted again,
    // "%@" and "%d" would be replaced or lost. As a plain value it gives "About Brisko 100% %@
    // %d".
    const QString name = QStringLiteral("Brisko 100% %@ %d");
    // Covers the five functions that take a name. In four of them the name ends the title; in
    // helpApp it comes first, so the " Help" after it shows that the percent signs in the name do
    // not disturb the rest of the format.
    const std::pair<QString, QString> cases[] = {
        { MainMenuLocalizable::aboutApp(name), "About " + name },
        { MainMenuLocalizable::rateApp(name), "Rate " + name },
        { MainMenuLocalizable::hideApp(name), "Hide " + name },
        { MainMenuLocalizable::quitApp(name), "Quit " + name },
        { MainMenuLocalizable::helpApp(name), name + " Help" },
    };
    // The comparison does not stop at a failure, so one run shows every title that is wrong. No
    // index is added, because the printed strings already tell the cases apart.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

} // namespace

} // namespace MainMenuTextsTestFile
