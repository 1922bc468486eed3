/*
 * Turns a fetched descriptor into checked values and splits custom data into pairs. The required
 * parts come first: entry, version and archive address each end the parsing with none when they
 * fail, while an unusable size only falls back to the embedded one. Custom data stays raw text in
 * the result; splitting it is a separate call.
 */
#include "Network/HTMLDownloaderServerData.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"
#include "Platform/Foundation/URLSession.h"

#include <QDomDocument>

namespace {

int sideOrEmbedded(const QDomElement& entry, const QString& tag, int embedded)
{
    const QDomElement element = entry.firstChildElement(tag);
    if (element.isNull())
        return embedded;
    const int value = KBXMLCommon::integerValue(element.text());
    // Each side is judged alone: with a width of 800 and a height of 5000, the width is taken and
    // the height stays embedded.
    return value > 0 && value <= HTMLDownloaderServerData::kMaxWindowSide ? value : embedded;
}

} // namespace

std::optional<HTMLDownloaderServerData> HTMLDownloaderServerData::parseLoadedData(
    const QByteArray& data, const HTMLDownloaderInitData& init)
{
    QDomDocument document;
    if (!document.setContent(data))
        return std::nullopt;
    // The entry is a child of the document's root element, not the root itself; the first of that
    // name counts.
    const QDomElement entry = document.documentElement().firstChildElement(init.xml_root_tag);
    if (entry.isNull())
        return std::nullopt;
    const QDomElement version = entry.firstChildElement(init.xml_version_tag);
    const QDomElement url = entry.firstChildElement(init.xml_content_url_tag);
    if (version.isNull() || url.isNull())
        return std::nullopt;

    HTMLDownloaderServerData server;
    server.version = KBXMLCommon::integerValue(version.text());
    // Strict parsing leaves a malformed address invalid instead of correcting it.
    server.contentUrl = QUrl(url.text(), QUrl::StrictMode);
    // Pages come from the maker's site only.
    if (!Platform::URLSession::isAcceptableUrl(server.contentUrl)
        || !Platform::URLSession::isSameOrigin(server.contentUrl, init.xml_url))
        return std::nullopt;
    server.width = sideOrEmbedded(entry, init.xml_window_width_tag, init.embedded_width);
    server.height = sideOrEmbedded(entry, init.xml_window_height_tag, init.embedded_height);
    if (!init.xml_custom_data_tag.isEmpty()) {
        const QDomElement custom = entry.firstChildElement(init.xml_custom_data_tag);
        // An empty element is empty custom data, not none.
        if (!custom.isNull())
            server.customData = custom.text().isNull() ? QStringLiteral("") : custom.text();
    }
    return server;
}

std::optional<HTMLDownloaderServerData::CustomData> HTMLDownloaderServerData::parseCustomData(const QString& text)
{
    // Null and empty differ: an empty text gives an empty table, not none.
    if (text.isNull())
        return std::nullopt;
    CustomData pairs;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        // For "a:1;b;c:2:3;d:" the result is a = "1" and d = "". A value that contains a colon
        // drops its whole piece, and spaces are kept as part of the key or value.
        if (parts.size() == 2)
            pairs.insert(parts.at(0), parts.at(1));
    }
    return pairs;
}
