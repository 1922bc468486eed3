#pragma once

#include <functional>
#include <memory>
#include <vector>

class AppsListEntry;
class PathForRemove;
class QMenuBar;
class QWidget;

// The window that reviews removals requested from the helper, as the
// application delegate hands it work.
class RemoveFromNotificationWindow {
public:
    virtual ~RemoveFromNotificationWindow() = default;
    virtual void addPathsForRemove(const std::vector<std::shared_ptr<PathForRemove>>& paths) = 0;
    virtual void addAppItemsForRemove(const std::vector<std::shared_ptr<AppsListEntry>>& items) = 0;
    // Before the program ends: a review that is removing goes through its
    // own close question, whose answer says whether it closed and so
    // whether the program may end; anything else may end at once. No
    // answer comes while a question the window shows already waits.
    virtual void closeBeforeTermination(std::function<void(bool mayEnd)> answer) { answer(true); }

    // What the main menu's Window and Quit commands reach while this window
    // is the key window: the window, closing it by its own rules (the block
    // runs once it closed), and its yellow and green buttons.
    virtual QWidget* window() const { return nullptr; }
    virtual void closeWithOkBlock(const std::function<void()>& block) { (void)block; }
    virtual void minimizerButtonHandler() { }
    virtual void fullScreenButtonHandler() { }
    // Whether a selected item of its own has the keyboard focus.
    virtual bool isFirstResponderAndHasSelectedItem() const { return false; }
    // Makes the program's menu bar for its window, which owns it; the main
    // window is not always there to show it.
    using MenuBarMaker = std::function<QMenuBar*(QWidget* window)>;
    virtual void setMenuBarMaker(MenuBarMaker maker) { (void)maker; }
};
