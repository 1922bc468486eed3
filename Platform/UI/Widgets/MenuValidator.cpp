/*
 * Keeps the enabled state of menu items up to date at the two moments it matters: when a menu is
 * about to show and when a key press is about to be matched against shortcuts. An event filter on
 * the application catches the ShortcutOverride event that Qt sends before the matching, and
 * validates all items there. Items whose keys a control of the active window also uses are then
 * disabled, which lets that control have them. Filters on the menus themselves follow the Alt key
 * and swap alternate items.
 */
#include "Platform/UI/Widgets/MenuValidator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace Platform {

namespace {

// The event must be a key event, as the cast is not checked; eventFilter tests the type before it
// calls this.
bool isAltKey(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Alt;
}

// Whether a control of the window itself answers the keys: a button, a
// shortcut or an action of one of its widgets, outside the menus.
bool windowClaimsKeys(const QWidget& window, const QKeySequence& keys, const QList<QPointer<QMenu>>& menus)
{
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && button->shortcut() == keys)
            return true;
    }
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(keys))
            return true;
    }
    QList<const QWidget*> widgets { &window };
    for (const QWidget* child : window.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        for (const QAction* action : widget->actions()) {
            // An action that sits in one of the validator's menus may also be added to a widget.
            // It is then the menu's own item and no rival for the keys.
            const bool ours = std::any_of(menus.begin(), menus.end(),
                [action](const QPointer<QMenu>& menu) { return menu && menu->actions().contains(action); });
            if (!ours && action->isEnabled() && action->shortcuts().contains(keys))
                return true;
        }
    }
    return false;
}

} // namespace

MenuValidator::MenuValidator(MenuItemValidation& validation, QObject* parent)
    : QObject(parent)
    , m_validation(validation)
{
    // Key equivalents are looked up after the focused widget was asked
    // whether it takes the keys itself (a text field its copy and paste).
    if (qApp)
        qApp->installEventFilter(this);
}

MenuValidator::~MenuValidator()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void MenuValidator::addMenu(QMenu* menu)
{
    // A menu that is known already is left alone, so its signal is connected once and the
    // recursion ends even if menus refer to each other.
    if (!menu || m_menus.contains(menu))
        return;
    m_menus << menu;
    menu->installEventFilter(this);
    // Alternates are switched before validation, so a visibility that validateMenuItem sets on the
    // way is not overwritten.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        showAlternates(*menu, isOptionKeyHeld());
        validateMenu(*menu);
    });
    // Submenus are taken as they are now; one that is attached later needs its own addMenu call.
    for (QAction* action : menu->actions()) {
        if (action->menu())
            addMenu(action->menu());
    }
}

void MenuValidator::setAlternate(QAction* item)
{
    if (!item || m_alternates.contains(item))
        return;
    m_alternates << item;
    item->setVisible(isOptionKeyHeld());
}

bool MenuValidator::isAlternate(const QAction* item) const
{
    return std::any_of(m_alternates.begin(), m_alternates.end(),
        [item](const QPointer<QAction>& alternate) { return alternate == item; });
}

bool MenuValidator::isOptionKeyHeld() const
{
    // A function set with setOptionKeyState takes the place of the real keyboard.
    if (m_optionKeyState)
        return m_optionKeyState();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void MenuValidator::validateItem(QAction& item)
{
    // Separators and items that open a submenu are not put to the validation and keep their state.
    if (item.isSeparator() || item.menu())
        return;
    const bool enabled = m_validation.validateMenuItem(item);
    if (item.isEnabled() != enabled)
        item.setEnabled(enabled);
}

void MenuValidator::validateMenu(QMenu& menu)
{
    for (QAction* action : menu.actions())
        validateItem(*action);
}

void MenuValidator::validateAllItems()
{
    for (const QPointer<QMenu>& menu : std::as_const(m_menus)) {
        if (menu)
            validateMenu(*menu);
    }
}

void MenuValidator::showAlternates(QMenu& menu, bool shown)
{
    for (const QPointer<QAction>& alternate : std::as_const(m_alternates)) {
        if (alternate && menu.actions().contains(alternate.data()) && alternate->isVisible() != shown)
            alternate->setVisible(shown);
    }
}

void MenuValidator::yieldToKeyWindow(const QKeySequence& keys)
{
    const QWidget* window = QApplication::activeWindow();
    if (!window || !windowClaimsKeys(*window, keys, m_menus))
        return;
    for (const QPointer<QMenu>& menu : std::as_const(m_menus)) {
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            // A disabled action does not answer its shortcut. The item stays disabled until the
            // next validation sets it again.
            if (action->shortcuts().contains(keys))
                action->setEnabled(false);
        }
    }
}

bool MenuValidator::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride && watched->isWidgetType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Only the widget the key goes to is asked, once per press.
        if (watched == QApplication::focusWidget() || watched == QApplication::activeWindow()) {
            // The order matters: validation may enable an item, and yieldToKeyWindow must have the
            // last word for these keys.
            validateAllItems();
            yieldToKeyWindow(QKeySequence(key->keyCombination()));
        }
        // The event goes on, so the focused widget can still accept it and keep the keys for
        // itself.
        return false;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && m_menus.contains(menu) && (type == QEvent::KeyPress || type == QEvent::KeyRelease) && isAltKey(event)) {
        // Option with the menu open swaps in its alternate items; the menu
        // does nothing else with it.
        showAlternates(*menu, type == QEvent::KeyPress);
        // Items that have just appeared get their state before the user can choose them.
        validateMenu(*menu);
        return true;
    }
    return false;
}

} // namespace Platform
