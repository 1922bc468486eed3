#pragma once

#include <QVariant>

class TQTextViewContainer;

// Told of link clicks in a TQTextViewContainer; true: handled, nothing
// else happens; false: the link opens in its default way.
class TQTextViewContainerDelegate {
public:
    virtual ~TQTextViewContainerDelegate() = default;
    virtual bool onTQTextViewContainer(TQTextViewContainer& container, const QVariant& link) = 0;
};
