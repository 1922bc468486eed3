/*
 * Supplies the titles of the main menu bar, its menus and their items from one text table. Each
 * method gives a key and its English wording to a file-local helper, and titles that contain the
 * application's name pass that name along as a value. The helpers add the table name and call
 * CatalogueText. Only titles are handled here: the order of the items, their shortcuts and their
 * actions are not part of this class. Nothing is stored, so a menu that should show changed texts
 * has to ask for them again.
 */
#include "Views/Texts/MainMenuLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(MainMenuLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// Used for the titles that contain the application's name. Each of them has one %@ and passes a
// list with one element.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        MainMenuLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString MainMenuLocalizable::file()
{
    // For the menus of the bar the key equals the English title. They are still two separate
    // things: rewording the title must leave the key alone, because the key identifies the text in
    // the table.
    return fixedText("File", "File");
}

QString MainMenuLocalizable::edit()
{
    return fixedText("Edit", "Edit");
}

QString MainMenuLocalizable::view()
{
    return fixedText("View", "View");
}

QString MainMenuLocalizable::select()
{
    return fixedText("Select", "Select");
}

QString MainMenuLocalizable::window()
{
    return fixedText("Window", "Window");
}

QString MainMenuLocalizable::help()
{
    return fixedText("Help", "Help");
}

QString MainMenuLocalizable::aboutApp(const QString& appName)
{
    // The name is a placeholder and not joined on in code, so a translation can put it wherever
    // its grammar needs it.
    return formattedText("AboutApp", "About %@", { appName });
}

QString MainMenuLocalizable::preferences()
{
    return fixedText("Preferences", "Preferences\u2026");
}

QString MainMenuLocalizable::rateApp(const QString& appName)
{
    return formattedText("RateApp", "Rate %@", { appName });
}

QString MainMenuLocalizable::services()
{
    return fixedText("Services", "Services");
}

QString MainMenuLocalizable::hideApp(const QString& appName)
{
    return formattedText("HideApp", "Hide %@", { appName });
}

QString MainMenuLocalizable::hideOthers()
{
    // Takes no name, unlike hideApp(), because it refers to the other applications as a group.
    return fixedText("HideOthers", "Hide Others");
}

QString MainMenuLocalizable::showAll()
{
    return fixedText("ShowAll", "Show All");
}

QString MainMenuLocalizable::quitApp(const QString& appName)
{
    return formattedText("QuitApp", "Quit %@", { appName });
}

QString MainMenuLocalizable::checkForUpdates()
{
    return fixedText("CheckForUpdates", "Check for Updates\u2026");
}

QString MainMenuLocalizable::share()
{
    return fixedText("Share", "Share");
}

QString MainMenuLocalizable::rescan()
{
    return fixedText("Rescan", "Rescan");
}

QString MainMenuLocalizable::uninstallApplication()
{
    return fixedText("UninstallApplication", "Uninstall Application...");
}

QString MainMenuLocalizable::resetApplication()
{
    return fixedText("ResetApplication", "Reset Application...");
}

QString MainMenuLocalizable::revealInFinder()
{
    return fixedText("RevealInFinder", "Reveal in Finder");
}

QString MainMenuLocalizable::getInfo()
{
    return fixedText("GetInfo", "Get Info");
}

QString MainMenuLocalizable::applications()
{
    return fixedText("Applications", "Applications");
}

QString MainMenuLocalizable::remains()
{
    return fixedText("Remains", "Remains");
}

QString MainMenuLocalizable::extensions()
{
    return fixedText("Extensions", "Extensions");
}

QString MainMenuLocalizable::showScanResults()
{
    // The key and the method speak of scan results, but the user reads "Overall Information". Look
    // for the key, not the title, when tracing this item through the code.
    return fixedText("ShowScanResults", "Overall Information");
}

QString MainMenuLocalizable::allApplications()
{
    // Differs from applications() by the word "All" and has its own key, so the two titles are not
    // interchangeable.
    return fixedText("AllApplications", "All Applications");
}

QString MainMenuLocalizable::allRemains()
{
    return fixedText("AllRemains", "All Remains");
}

QString MainMenuLocalizable::largeAndOld()
{
    // Qt takes a single & in a menu title as a mnemonic mark and does not draw it, so the text
    // needs a doubled & when it is set on an action.
    return fixedText("LargeAndOld", "Large & Old");
}

QString MainMenuLocalizable::selectedApplications()
{
    return fixedText("SelectedApplications", "Selected Applications");
}

QString MainMenuLocalizable::selectedRemains()
{
    return fixedText("SelectedRemains", "Selected Remains");
}

QString MainMenuLocalizable::helpDesk()
{
    return fixedText("HelpDesk", "Help Desk");
}

QString MainMenuLocalizable::selectAllApplications()
{
    // Applications, remains and extensions each have a full title of their own. Building one from
    // "Select All" and a noun would fail in languages where the words around the noun change with
    // it.
    return fixedText("SelectAllApplications", "Select All Applications");
}

QString MainMenuLocalizable::selectAllRemains()
{
    return fixedText("SelectAllRemains", "Select All Remains");
}

QString MainMenuLocalizable::selectAllExtensions()
{
    return fixedText("SelectAllExtensions", "Select All Extensions");
}

QString MainMenuLocalizable::resetAllApplications()
{
    return fixedText("ResetAllApplications", "Reset All Applications");
}

QString MainMenuLocalizable::deselectAll()
{
    // One title serves all three kinds of items, so it names none of them.
    return fixedText("DeselectAll", "Deselect All");
}

QString MainMenuLocalizable::close()
{
    return fixedText("Close", "Close");
}

QString MainMenuLocalizable::minimize()
{
    return fixedText("Minimize", "Minimize");
}

QString MainMenuLocalizable::enterFullScreen()
{
    // Forms a pair with exitFullScreen(). Each title names the action to come, so this one fits
    // while the window is not in full screen.
    return fixedText("EnterFullScreen", "Enter Full Screen");
}

QString MainMenuLocalizable::exitFullScreen()
{
    return fixedText("ExitFullScreen", "Exit Full Screen");
}

QString MainMenuLocalizable::helpApp(const QString& appName)
{
    // Here the name comes first, as in "Foo Help", while in the other titles with a name it comes
    // last.
    return formattedText("HelpApp", "%@ Help", { appName });
}

QString MainMenuLocalizable::productTour()
{
    return fixedText("ProductTour", "Product Tour");
}

QString MainMenuLocalizable::howToUseThisFeature()
{
    return fixedText("HowToUseThisFeature", "How to Use This Feature?");
}

QString MainMenuLocalizable::updateApplicationsData()
{
    return fixedText("UpdateApplicationsData", "Update Applications Data");
}

QString MainMenuLocalizable::createReport()
{
    return fixedText("CreateReport", "Create Report");
}

QString MainMenuLocalizable::resetUserDefaults()
{
    return fixedText("ResetUserDefaults", "Reset UserDefaults");
}

QString MainMenuLocalizable::news()
{
    return fixedText("News", "News");
}

QString MainMenuLocalizable::contactUs()
{
    return fixedText("ContactUs", "Contact Us...");
}

QString MainMenuLocalizable::editCut()
{
    // From here on the keys begin with Edit_, which keeps the items of the Edit menu apart from
    // equal words elsewhere in the table. Items of a submenu add its name as a second part, as in
    // Edit_Find_FindNext.
    return fixedText("Edit_Cut", "Cut");
}

QString MainMenuLocalizable::editCopy()
{
    return fixedText("Edit_Copy", "Copy");
}

QString MainMenuLocalizable::editPaste()
{
    return fixedText("Edit_Paste", "Paste");
}

QString MainMenuLocalizable::editPasteAndMatchStyle()
{
    return fixedText("Edit_PasteAndMatchStyle", "Paste and Match Style");
}

QString MainMenuLocalizable::editDelete()
{
    return fixedText("Edit_Delete", "Delete");
}

QString MainMenuLocalizable::editSelectAll()
{
    // Means everything in a text field, unlike the Select All titles above, which name the items
    // they select. The Edit_ prefix marks the difference in the key.
    return fixedText("Edit_SelectAll", "Select All");
}

QString MainMenuLocalizable::editFind()
{
    // Title of the submenu, without an ellipsis. The item inside it is editFindFind(), whose title
    // has one and whose key repeats the word: Edit_Find_Find.
    return fixedText("Edit_Find", "Find");
}

QString MainMenuLocalizable::editSpellingAndGrammar()
{
    return fixedText("Edit_SpellingAndGrammar", "Spelling and Grammar");
}

QString MainMenuLocalizable::editSubstitutions()
{
    return fixedText("Edit_Substitutions", "Substitutions");
}

QString MainMenuLocalizable::editTransformations()
{
    return fixedText("Edit_Transformations", "Transformations");
}

QString MainMenuLocalizable::editSpeech()
{
    return fixedText("Edit_Speech", "Speech");
}

QString MainMenuLocalizable::editFindFind()
{
    return fixedText("Edit_Find_Find", "Find\u2026");
}

QString MainMenuLocalizable::editFindAndReplace()
{
    return fixedText("Edit_Find_FindAndReplace", "Find and Replace\u2026");
}

QString MainMenuLocalizable::editFindNext()
{
    return fixedText("Edit_Find_FindNext", "Find Next");
}

QString MainMenuLocalizable::editFindPrevious()
{
    return fixedText("Edit_Find_FindPrevious", "Find Previous");
}

QString MainMenuLocalizable::editUseSelectionForFind()
{
    return fixedText("Edit_Find_UseSelectionForFind", "Use Selection for Find");
}

QString MainMenuLocalizable::editJumpToSelection()
{
    return fixedText("Edit_Find_JumpToSelection", "Jump to Selection");
}

QString MainMenuLocalizable::editShowSpellingAndGrammar()
{
    // The submenu title occurs in the key and again in the wording, so renaming the submenu means
    // rewording this item too. editShowSubstitutions() is built the same way.
    return fixedText("Edit_SpellingAndGrammar_ShowSpellingAndGrammar", "Show Spelling and Grammar");
}

QString MainMenuLocalizable::editCheckDocumentNow()
{
    return fixedText("Edit_SpellingAndGrammar_CheckDocumentNow", "Check Document Now");
}

QString MainMenuLocalizable::editCheckSpellingWhileTyping()
{
    return fixedText("Edit_SpellingAndGrammar_CheckSpellingWhileTyping", "Check Spelling While Typing");
}

QString MainMenuLocalizable::editCheckGrammarWithSpelling()
{
    return fixedText("Edit_SpellingAndGrammar_CheckGrammarWithSpelling", "Check Grammar With Spelling");
}

QString MainMenuLocalizable::editCorrectSpellingAutomatically()
{
    return fixedText("Edit_SpellingAndGrammar_CorrectSpellingAutomatically", "Correct Spelling Automatically");
}

QString MainMenuLocalizable::editShowSubstitutions()
{
    return fixedText("Edit_Substitutions_ShowSubstitutions", "Show Substitutions");
}

QString MainMenuLocalizable::editSmartCopyPaste()
{
    // The slash is part of the title and does not separate two items.
    return fixedText("Edit_Substitutions_SmartCopyPaste", "Smart Copy/Paste");
}

QString MainMenuLocalizable::editSmartQuotes()
{
    return fixedText("Edit_Substitutions_SmartQuotes", "Smart Quotes");
}

QString MainMenuLocalizable::editSmartDashes()
{
    return fixedText("Edit_Substitutions_SmartDashes", "Smart Dashes");
}

QString MainMenuLocalizable::editSmartLinks()
{
    return fixedText("Edit_Substitutions_SmartLinks", "Smart Links");
}

QString MainMenuLocalizable::editDataDetectors()
{
    return fixedText("Edit_Substitutions_DataDetectors", "Data Detectors");
}

QString MainMenuLocalizable::editTextReplacement()
{
    return fixedText("Edit_Substitutions_TextReplacement", "Text Replacement");
}

QString MainMenuLocalizable::editMakeUpperCase()
{
    // The wording names the change and is not itself written in the case it produces, and the same
    // goes for the two titles after it.
    return fixedText("Edit_Transformations_MakeUpperCase", "Make Upper Case");
}

QString MainMenuLocalizable::editMakeLowerCase()
{
    return fixedText("Edit_Transformations_MakeLowerCase", "Make Lower Case");
}

QString MainMenuLocalizable::editCapitalize()
{
    return fixedText("Edit_Transformations_Capitalize", "Capitalize");
}

QString MainMenuLocalizable::editStartSpeaking()
{
    // Forms a pair with stopSpeaking's title below; both are complete texts with separate keys, so
    // neither depends on the other.
    return fixedText("Edit_Speech_StartSpeaking", "Start Speaking");
}

QString MainMenuLocalizable::editStopSpeaking()
{
    return fixedText("Edit_Speech_StopSpeaking", "Stop Speaking");
}
