#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Opens what the user asked for with the desktop's programs and says so
// when none took it: an alert on the window the request came from (a
// sheet; application-modal without a window). A failure is never taken for
// success. Main thread only.
class OpenFailureAlert {
public:
    // A web page or a file; answers whether a program took it.
    static bool openURL(const QUrl& url, QWidget* window);
    // A page of the maker's web site; an address that cannot be formed
    // opens nothing and says nothing.
    static bool openMakersPage(const QString& path, bool withMarks, QWidget* window);
    // A folder in the file manager.
    static bool openFolder(const QString& folder, QWidget* window);
    // The support form's message reached no mail program.
    static void tellMailNotComposed(QWidget* window);

private:
    static void tell(const QString& title, const QString& message, QWidget* window);
};
