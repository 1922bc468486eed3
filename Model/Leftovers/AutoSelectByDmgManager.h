#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class AutoSelectByDmgConfig;
class AutoSelectByDmgSelectionWorkflow;

// This program's own disk images in the Downloads folder name another
// application ("brisko_<Name>_<anything>.dmg"): at start-up the newest one
// whose name was not handled before is recognised (and remembered under
// "DMG AutoSelection" at once, so that it is handled once whatever follows),
// its selection configuration starts loading, and when the first plain scan
// has ended the main window shows that application, else one of its
// extensions, else its leftovers. Main thread.
class AutoSelectByDmgManager {
public:
    // The recognised image.
    struct DMGFileForAppSelection {
        QUrl url;
        QString appName;
        QDateTime creationDate;
    };

    static AutoSelectByDmgManager& shared();

    // Looks into the Downloads folder (one level, hidden entries included).
    void scanDownloads();
    // Starts the selection for the recognised image once its configuration
    // has loaded (or as soon as it has).
    void tryToSelectSomeContent();
    // Forgets the recognised image.
    void resetCurrentData();
    // For tests that run many cases in one process: as at start-up, with
    // no image, configuration or selection under way.
    void resetForTesting();

    // The application name in an image's file name: the case-independent
    // prefix "brisko_" and suffix ".dmg", the name (its case kept) up to the
    // last "_"; none for any other file name or an empty name.
    static std::optional<QString> appNameFromFileName(const QString& fileName);
    // None without a recognised image.
    std::optional<QString> currentAppName() const;
    // The name under which the recognised application is shown while it is
    // looked for; none without an image or while the configuration loads.
    std::optional<QString> appNameForDisplay() const;

    const std::optional<DMGFileForAppSelection>& currentDmgFile() const { return m_currentDmgFile; }
    const std::shared_ptr<AutoSelectByDmgConfig>& config() const { return m_config; }
    bool shouldRetryAfterConfigIsLoaded() const { return m_shouldRetryAfterConfigIsLoaded; }
    const std::shared_ptr<AutoSelectByDmgSelectionWorkflow>& performer() const { return m_performer; }

    static inline const QString kHandledNamesKey = QStringLiteral("DMG AutoSelection");
    // Posted on the main queue when the name for display may have changed:
    // the configuration has loaded, or the image was let go.
    static QString ChangedNotificationName() { return QStringLiteral("AutoSelectByDmgManagerChanged"); }

private:
    AutoSelectByDmgManager() = default;
    void rememberHandledName(const QString& appName);
    static void postChanged();

    std::optional<DMGFileForAppSelection> m_currentDmgFile;
    std::shared_ptr<AutoSelectByDmgConfig> m_config;
    bool m_shouldRetryAfterConfigIsLoaded = false;
    std::shared_ptr<AutoSelectByDmgSelectionWorkflow> m_performer;
};
