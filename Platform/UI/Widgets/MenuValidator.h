#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace Platform {

// Answers for one item of a menu just before it shows or its key
// equivalent acts: whether it is enabled. It may also change the item's
// title, check mark and visibility on the way.
class MenuItemValidation {
public:
    virtual ~MenuItemValidation() = default;
    virtual bool validateMenuItem(QAction& item) = 0;
};

// The Mac's menu validation for Qt's menus. Every item of a menu is
// validated when the menu is about to open, and every item of every menu
// before a key press is matched against the key equivalents, so that a
// shortcut acts only while its item would be enabled. Key equivalents
// (shortcuts) act in every window of the program, as the Mac's one menu bar
// does, unless the key window has a control of its own for the same keys,
// which goes first. Alternate items show only while Option (Alt) is held,
// also when it is pressed or released with their menu open.
class MenuValidator : public QObject {
    Q_OBJECT
public:
    using OptionKeyState = std::function<bool()>;

    // The validation outlives the validator.
    explicit MenuValidator(MenuItemValidation& validation, QObject* parent = nullptr);
    ~MenuValidator() override;

    // The menu and its submenus.
    void addMenu(QMenu* menu);
    // The item shows only while Option is held.
    void setAlternate(QAction* item);
    bool isAlternate(const QAction* item) const;
    // Whether Option is held; by default the keyboard's state.
    void setOptionKeyState(OptionKeyState state) { m_optionKeyState = std::move(state); }

    void validateMenu(QMenu& menu);
    void validateAllItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateItem(QAction& item);
    void showAlternates(QMenu& menu, bool shown);
    void yieldToKeyWindow(const QKeySequence& keys);
    bool isOptionKeyHeld() const;

    MenuItemValidation& m_validation;
    QList<QPointer<QMenu>> m_menus;
    QList<QPointer<QAction>> m_alternates;
    OptionKeyState m_optionKeyState;
};

} // namespace Platform
