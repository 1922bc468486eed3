#pragma once

#include <QObject>

class QAction;
class QMenu;

// The standard items of the Edit menu: they act on the text field or text
// view that has the keyboard focus, as the system's text commands do, and
// are enabled only when that view can carry them out. Spelling, grammar,
// substitutions and speech have no service here and are not offered, nor
// is the finding of text inside a view (no view of the program offers it).
class MainMenuEditCommands : public QObject {
    Q_OBJECT
public:
    enum class Command {
        Cut,
        Copy,
        Paste,
        PasteAndMatchStyle,
        Delete,
        SelectAll,
        MakeUpperCase,
        MakeLowerCase,
        Capitalize,
    };

    explicit MainMenuEditCommands(QObject* parent = nullptr);

    // Cut to Select All, at the end of the Edit menu.
    void addStandardItems(QMenu& edit);
    // The Transformations submenu, at the end of the Edit menu.
    void addTransformations(QMenu& edit);
    // Whether the item is one of these, and then whether it is enabled.
    bool validate(const QAction& item, bool& enabled) const;
    static bool canPerform(Command command);
    static void perform(Command command);

private:
    QAction* addItem(QMenu& menu, const char* name, Command command);
};
