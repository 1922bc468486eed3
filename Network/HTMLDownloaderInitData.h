#pragma once

#include <QString>
#include <QUrl>

// What one page downloader keeps up to date and where: filled by its creator
// before the downloader is made.
class HTMLDownloaderInitData {
public:
    // The page embedded in the application's resources.
    int embedded_version = 0;
    int embedded_width = 0;
    int embedded_height = 0;
    // With its extension; null when there is none.
    QString embedded_file_name;
    QString embedded_custom_data;

    // The check period; a "refresh-rate" of 3600 or more in the custom data
    // replaces it while the program runs.
    int seconds_between_update = 0;

    // The descriptor and the names of its elements.
    QUrl xml_url;
    QString xml_root_tag;
    QString xml_version_tag;
    QString xml_content_url_tag;
    QString xml_window_width_tag;
    QString xml_window_height_tag;
    QString xml_custom_data_tag;

    // The file of an unpacked bundle that is shown.
    QString file_name_to_load;
    // The folder that receives the version folders, and the first part of
    // their names.
    QString parentFolderPath;
    QString html_folder_prefix;

    // User-defaults keys of the stored state.
    QString prefs_last_update_date_key;
    QString prefs_version_key;
    QString prefs_html_folder_path_key;
    QString prefs_html_file_path_key;
    QString prefs_window_width_key;
    QString prefs_window_height_key;
    QString prefs_custom_data_key;

    // Posted after a new bundle was stored, and once after the first check.
    QString htmlChangedNotificationName;
    QString endOfInitNotificationName;

    // Every key, the descriptor's address and tags, the file, folder and
    // prefix are set, the period is above 0, and an embedded page has a size.
    bool isDataPrepareForWork() const;
    // All of it but the descriptor's address, which stays empty while the
    // host points at nothing: there is nothing to fetch then, and the
    // embedded page is what shows.
    bool isDataPrepareForWorkWithoutWebSite() const;
};
