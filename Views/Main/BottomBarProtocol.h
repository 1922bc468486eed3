#pragma once

class BottomBarVC;
class QObject;

// Receives the bottom bar's Remove button.
class BottomBarProtocol {
public:
    virtual ~BottomBarProtocol() = default;
    virtual void bottomBarRemoveButtonPressed(BottomBarVC* bar, QObject* sender) = 0;
};
