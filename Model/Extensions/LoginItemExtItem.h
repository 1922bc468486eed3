#pragma once

#include "Model/Extensions/GenericExtItem.h"

#include <QIcon>
#include <QString>

#include <memory>

class SessionLoginItemRecord;

// An extension that starts with the user's session: an entry of the session
// login-item list, or a login item inside an application's sandbox.
class LoginItemExtItem : public GenericExtItem {
public:
    virtual bool isSandboxedLoginItem() const = 0;
    // Of the session: its entry left the session list; sandboxed: nothing
    // is at its executable path.
    virtual bool isRemoved() const = 0;
    virtual QString name() const = 0;
    virtual QIcon nonSandboxedLoginItemIconImage() const = 0;
    virtual QString nonSandboxedLoginItemName() const = 0;
    virtual std::shared_ptr<SessionLoginItemRecord> loginItemRecord() const = 0;
    // Null when the item names none.
    virtual QString executablePath() const = 0;
    // Tells the item's listeners that it is gone; main thread.
    virtual void notifyListenersThatItemRemoved() = 0;
};
