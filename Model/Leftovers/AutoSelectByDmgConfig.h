#pragma once

#include "Model/Leftovers/AutoSelectByDmgConfigData.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The selection configuration of one recognised disk image, loaded at once
// in the background: the document "/promo/mac-brisko/displayinfo.config" of
// the maker's web site (the host setting of the program's URL loader:
// https only, certificates checked, bounded in size and time), else the copy
// "displayinfo.config" in the program's resources. A configuration that
// neither gives stays without data: the selection then goes by the
// application's name alone. Nothing is cached.
class AutoSelectByDmgConfig : public std::enable_shared_from_this<AutoSelectByDmgConfig> {
    struct PassKey { };

public:
    using Completion = std::function<void()>;

    // Starts loading; the completion runs once, on the main queue, after
    // isLoaded and data are set.
    static std::shared_ptr<AutoSelectByDmgConfig> create(Completion completion);
    explicit AutoSelectByDmgConfig(PassKey);

    bool isLoaded() const { return m_isLoaded; }
    const std::optional<AutoSelectByDmgConfigData>& data() const { return m_data; }

    // The entry under the name's lower-casing; none without data or entry.
    std::optional<SelectionInfo> selectionInfoForAppName(const QString& appName) const;
    // The entry's display name, else, once loaded, the name itself; none
    // while loading.
    std::optional<QString> displayNameForAppName(const QString& appName) const;

    // The maker's document, else the resources' copy; none when neither reads.
    static std::optional<AutoSelectByDmgConfigData> loadFromSources();
    // Reads the resource (https or a local file) and decodes it; none on any
    // failure.
    static std::optional<AutoSelectByDmgConfigData> loadDocument(const QUrl& url);

    // The largest document read.
    static constexpr qint64 kMaximumDocumentSize = 256 * 1024;
    static constexpr double kTimeout = 30;

private:
    bool m_isLoaded = false;
    std::optional<AutoSelectByDmgConfigData> m_data;
};
