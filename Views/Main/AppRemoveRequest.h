#pragma once

#include <QUrl>

#include <cstdint>

// What is asked of a dropped, opened or chosen application.
enum class AppRemoveRequestType : uint8_t {
    // The application with all its related files.
    uninstall = 0,
    // Only its service files; the application itself stays.
    reset = 1,
};

// One application to remove or reset. Requests are the same when their
// URLs are: of two for one bundle, the first kept wins.
struct AppRemoveRequest {
    QUrl url;
    AppRemoveRequestType type = AppRemoveRequestType::uninstall;

    bool isSameAs(const AppRemoveRequest& other) const { return url == other.url; }
};
