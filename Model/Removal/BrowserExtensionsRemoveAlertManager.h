#pragma once

#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Model/Removal/PreremovalCloseAlertResponse.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AssociatedBrowserItem;

// Before browser extensions are removed, and nothing else that runs: asks
// the user to quit the browsers of those extensions that run now, in an
// alert worded for web browsers. Made for one question.
class BrowserExtensionsRemoveAlertManager {
public:
    using Completion = std::function<void(PreremovalCloseAlertResponse)>;

    // The question as the close-before-removal manager asks it, unless
    // something else was registered there.
    static PreremovalCloseAlertManager::BrowserAlertPresenter presenter();

    void addInfoAboutExtensionItem(const std::shared_ptr<AssociatedBrowserItem>& item);
    // Each browser of the extensions once for every running application of
    // that name, in the order the extensions came.
    QStringList getAffectedBrowsersNames() const;
    // Proceed at once without a window or without a running browser;
    // otherwise Continue for the first button, Cancel for any other end.
    void showAlertWithSheetWindow(QObject* window, Completion completion);
    // False when a text cannot be made (no names).
    static bool fillAlertMessageText(QString& title, QString& message, const QStringList& names);

private:
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<AssociatedBrowserItem>> m_deletedExtensions;
};
