/*
 * Decides whether a configuration is complete enough for a page downloader to work, testing the
 * descriptor's address apart from everything else.
 */
#include "Network/HTMLDownloaderInitData.h"

#include <initializer_list>

bool HTMLDownloaderInitData::isDataPrepareForWork() const
{
    return !xml_url.isEmpty() && isDataPrepareForWorkWithoutWebSite();
}

bool HTMLDownloaderInitData::isDataPrepareForWorkWithoutWebSite() const
{
    // The custom-data key and tag and both notification names are missing from this list, so a
    // configuration without them still passes.
    for (const QString* text : { &prefs_last_update_date_key, &prefs_version_key, &prefs_html_folder_path_key,
             &prefs_html_file_path_key, &prefs_window_width_key, &prefs_window_height_key, &xml_root_tag,
             &xml_version_tag, &xml_content_url_tag, &xml_window_width_tag, &xml_window_height_tag, &file_name_to_load,
             &parentFolderPath, &html_folder_prefix }) {
        if (text->isEmpty())
            return false;
    }
    if (seconds_between_update <= 0)
        return false;
    return embedded_file_name.isEmpty() || (embedded_width > 0 && embedded_height > 0);
}
