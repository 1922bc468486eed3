/*
 * Appends the campaign marks to an address and answers only a valid absolute URL.
 */
#include "Network/NSURLUTMmarks.h"

#include "Network/PromoSettings.h"

QUrl NSURLUTMmarks::URLWithUTMmarksFromString(const QString& address)
{
    const QUrl url(address + PromoSettings::kUTMMarks, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    return url;
}
