#pragma once

#include "Network/HTMLDownloaderInitData.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

// One descriptor of a page bundle as the maker's web site offers it: the
// bundle's version, the address of its zip archive, the window size and the
// custom data.
class HTMLDownloaderServerData {
public:
    using CustomData = QHash<QString, QString>;

    int version = 0;
    QUrl contentUrl;
    // The embedded size unless the descriptor gives a usable one.
    int width = 0;
    int height = 0;
    // Null when the descriptor has none.
    QString customData;

    // None for a document that is no XML, has no entry or lacks its version
    // or archive address, and for an archive that does not lie on the
    // descriptor's own https origin.
    static std::optional<HTMLDownloaderServerData> parseLoadedData(
        const QByteArray& data, const HTMLDownloaderInitData& init);

    // "key:value;key:value": each piece with exactly two parts adds its pair,
    // a later key replacing an earlier one. None for a null text.
    static std::optional<CustomData> parseCustomData(const QString& text);

    // A window side above this is no usable size: the page keeps the
    // embedded one rather than opening a window larger than any screen.
    static constexpr int kMaxWindowSide = 4096;
};
