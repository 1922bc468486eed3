#pragma once

#include <QString>

// Titles of the main menu bar: the menus, the application menu and the items
// of the File, Edit, View, Select, Window and Help menus. The menu's delegate
// sets them when the menu loads and again, on validation, for the items whose
// wording follows the state of the main window. No title carries markup.
class MainMenuLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("MainMenuLocalizable");

    // Titles of the menus in the menu bar.
    static QString file();
    static QString edit();
    static QString view();
    static QString select();
    static QString window();
    static QString help();

    // Application menu; the formatted items take the application's name.
    static QString aboutApp(const QString& appName);
    static QString preferences();
    static QString rateApp(const QString& appName);
    static QString services();
    static QString hideApp(const QString& appName);
    static QString hideOthers();
    static QString showAll();
    static QString quitApp(const QString& appName);

    // The update check and the Share submenu.
    static QString checkForUpdates();
    static QString share();

    // File menu.
    static QString rescan();
    static QString uninstallApplication();
    static QString resetApplication();
    static QString revealInFinder();
    static QString getInfo();

    // View menu. The filter items follow the list on show: the "Remains"
    // texts while the remains are shown, the "Applications" ones otherwise.
    static QString applications();
    static QString remains();
    static QString extensions();
    static QString showScanResults();
    static QString allApplications();
    static QString allRemains();
    static QString largeAndOld();
    static QString selectedApplications();
    static QString selectedRemains();
    static QString helpDesk();

    // Select menu; the select-all item follows the list on show.
    static QString selectAllApplications();
    static QString selectAllRemains();
    static QString selectAllExtensions();
    static QString resetAllApplications();
    static QString deselectAll();

    // Window menu.
    static QString close();
    static QString minimize();
    static QString enterFullScreen();
    static QString exitFullScreen();

    // Help menu; the help item takes the application's name.
    static QString helpApp(const QString& appName);
    static QString productTour();
    static QString howToUseThisFeature();
    static QString updateApplicationsData();
    static QString createReport();
    static QString resetUserDefaults();
    static QString news();
    static QString contactUs();

    // Edit menu: its own items and the titles of its submenus.
    static QString editCut();
    static QString editCopy();
    static QString editPaste();
    static QString editPasteAndMatchStyle();
    static QString editDelete();
    static QString editSelectAll();
    static QString editFind();
    static QString editSpellingAndGrammar();
    static QString editSubstitutions();
    static QString editTransformations();
    static QString editSpeech();

    // Items of the Edit submenus Find, Spelling and Grammar, Substitutions,
    // Transformations and Speech.
    static QString editFindFind();
    static QString editFindAndReplace();
    static QString editFindNext();
    static QString editFindPrevious();
    static QString editUseSelectionForFind();
    static QString editJumpToSelection();
    static QString editShowSpellingAndGrammar();
    static QString editCheckDocumentNow();
    static QString editCheckSpellingWhileTyping();
    static QString editCheckGrammarWithSpelling();
    static QString editCorrectSpellingAutomatically();
    static QString editShowSubstitutions();
    static QString editSmartCopyPaste();
    static QString editSmartQuotes();
    static QString editSmartDashes();
    static QString editSmartLinks();
    static QString editDataDetectors();
    static QString editTextReplacement();
    static QString editMakeUpperCase();
    static QString editMakeLowerCase();
    static QString editCapitalize();
    static QString editStartSpeaking();
    static QString editStopSpeaking();
};
