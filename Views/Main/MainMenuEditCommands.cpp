/*
 * Carries out the text commands of the Edit menu on whichever text widget has the keyboard focus
 * at that moment. addItem() stores the command's number on the QAction and connects its trigger to
 * perform(); validate() reads the number back and asks canPerform(). Both static methods look the
 * focus up afresh through FocusedText, so no widget is remembered between validation and trigger.
 * The case commands read the selection, convert it and put it back with replaceSelection().
 */
#include "Views/Main/MainMenuEditCommands.h"

#include "Platform/UI/LiteralTitle.h"
#include "Views/Texts/MainMenuLocalizable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

using Command = MainMenuEditCommands::Command;

// addItem() writes this property and validate() reads it; an action without it is not one of these
// commands.
const char* const kCommandProperty = "editCommand";

// The focused text field or text view, whichever kind it is. The three
// kinds share the names of their text commands, so each command is written
// once for all of them.
class FocusedText {
public:
    FocusedText()
    {
        QWidget* focus = QApplication::focusWidget();
        // qobject_cast gives null for a null widget and for another type, and the three classes do
        // not derive from one another, so at most one pointer is set.
        m_line = qobject_cast<QLineEdit*>(focus);
        m_text = qobject_cast<QTextEdit*>(focus);
        m_plain = qobject_cast<QPlainTextEdit*>(focus);
    }

    bool exists() const { return m_line || m_text || m_plain; }
    bool isEditable() const
    {
        return withView([](const auto& view) { return !view.isReadOnly(); });
    }
    bool hasSelection() const
    {
        if (m_line)
            return m_line->hasSelectedText();
        return withDocument([](const auto& view) { return view.textCursor().hasSelection(); });
    }
    bool hasText() const
    {
        if (m_line)
            return !m_line->text().isEmpty();
        return withDocument([](const auto& view) { return !view.document()->isEmpty(); });
    }
    QString selectedText() const
    {
        if (m_line)
            return m_line->selectedText();
        QString text;
        withDocument([&text](const auto& view) {
            // A QTextCursor returns paragraph breaks as U+2029 rather than as newlines;
            // insertText() turns them into paragraphs again, so a selection over several
            // paragraphs keeps its breaks.
            text = view.textCursor().selectedText();
            return true;
        });
        return text;
    }
    // Replaces the selection, keeping the new text selected.
    void replaceSelection(const QString& replacement)
    {
        if (m_line) {
            // Read before insert(), which replaces the selection and so loses its start.
            const int start = m_line->selectionStart();
            m_line->insert(replacement);
            m_line->setSelection(start, int(replacement.size()));
            return;
        }
        withDocument([&replacement](auto& view) {
            QTextCursor cursor = view.textCursor();
            // The lower end, whichever way the selection was made. With start 4 and a replacement
            // of 5 characters, the anchor goes to 4 and the position to 9.
            const int start = cursor.selectionStart();
            cursor.insertText(replacement);
            cursor.setPosition(start);
            cursor.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
            // textCursor() returned a copy, so the view shows the new selection only once the
            // cursor is handed back.
            view.setTextCursor(cursor);
            return true;
        });
    }

    void cut()
    {
        withView([](auto& view) { return view.cut(), true; });
    }
    void copy()
    {
        withView([](auto& view) { return view.copy(), true; });
    }
    void paste()
    {
        withView([](auto& view) { return view.paste(), true; });
    }
    void pastePlain()
    {
        // Takes only the plain text, since paste() on a QTextEdit may bring the source's
        // formatting along.
        const QString text = QApplication::clipboard()->text();
        if (m_line)
            m_line->insert(text);
        else
            withDocument([&text](auto& view) { return view.insertPlainText(text), true; });
    }
    void deleteSelection() { replaceSelection(QString()); }
    void selectAll()
    {
        withView([](auto& view) { return view.selectAll(), true; });
    }

private:
    // The act on whichever view it is; false without one.
    template <class Act> bool withView(Act act) const { return m_line ? act(*m_line) : withDocument(act); }
    // The same for the two views of a text document.
    template <class Act> bool withDocument(Act act) const
    {
        if (m_text)
            return act(*m_text);
        return m_plain && act(*m_plain);
    }

    QLineEdit* m_line = nullptr;
    QTextEdit* m_text = nullptr;
    QPlainTextEdit* m_plain = nullptr;
};

bool clipboardHasText()
{
    // Content without a text form, such as a bare picture, leaves both paste commands disabled.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Each word begins with a capital and goes on in small letters.
QString capitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        result += wordStart ? c.toUpper() : c.toLower();
        // A character other than a letter or digit makes the next one a word start: "hELLO
        // big-WORLD 3RD" becomes "Hello Big-World 3rd", the 3 having used up the start.
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

} // namespace

MainMenuEditCommands::MainMenuEditCommands(QObject* parent)
    : QObject(parent)
{
}

QAction* MainMenuEditCommands::addItem(QMenu& menu, const char* name, Command command)
{
    auto* item = new QAction(&menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kCommandProperty, int(command));
    menu.addAction(item);
    // The connection ends with this object, while the action belongs to the menu; the lambda needs
    // only the command because perform() is static.
    connect(item, &QAction::triggered, this, [command] { perform(command); });
    return item;
}

void MainMenuEditCommands::addStandardItems(QMenu& edit)
{
    using Title = Platform::LiteralTitle;
    struct Standard {
        const char* name;
        Command command;
        QString title;
        QKeySequence keys;
    };
    const Standard items[] = {
        { "editCutMenuItem", Command::Cut, MainMenuLocalizable::editCut(), QKeySequence::Cut },
        { "editCopyMenuItem", Command::Copy, MainMenuLocalizable::editCopy(), QKeySequence::Copy },
        { "editPasteMenuItem", Command::Paste, MainMenuLocalizable::editPaste(), QKeySequence::Paste },
        { "editPasteAndMatchStyleMenuItem", Command::PasteAndMatchStyle, MainMenuLocalizable::editPasteAndMatchStyle(),
            QKeySequence(QStringLiteral("Ctrl+Alt+Shift+V")) },
        { "editDeleteMenuItem", Command::Delete, MainMenuLocalizable::editDelete(), {} },
        { "editSelectAllMenuItem", Command::SelectAll, MainMenuLocalizable::editSelectAll(), QKeySequence::SelectAll },
    };
    for (const Standard& standard : items) {
        QAction* item = addItem(edit, standard.name, standard.command);
        item->setText(Title::forQt(standard.title));
        // Delete has an empty sequence, so the menu does not claim the Delete key from the focused
        // view.
        item->setShortcut(standard.keys);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
}

void MainMenuEditCommands::addTransformations(QMenu& edit)
{
    using Title = Platform::LiteralTitle;
    auto* transformations = new QMenu(Title::forQt(MainMenuLocalizable::editTransformations()), &edit);
    transformations->setObjectName(QStringLiteral("editTransformationsMenuItem"));
    addItem(*transformations, "editMakeUpperCaseMenuItem", Command::MakeUpperCase)
        ->setText(Title::forQt(MainMenuLocalizable::editMakeUpperCase()));
    addItem(*transformations, "editMakeLowerCaseMenuItem", Command::MakeLowerCase)
        ->setText(Title::forQt(MainMenuLocalizable::editMakeLowerCase()));
    addItem(*transformations, "editCapitalizeMenuItem", Command::Capitalize)
        ->setText(Title::forQt(MainMenuLocalizable::editCapitalize()));
    edit.addMenu(transformations);
}

bool MainMenuEditCommands::validate(const QAction& item, bool& enabled) const
{
    // Cut has the number 0, so presence is tested with isValid() and not by the value. For an
    // action without the property, enabled is left untouched.
    const QVariant command = item.property(kCommandProperty);
    if (!command.isValid())
        return false;
    enabled = canPerform(Command(command.toInt()));
    return true;
}

bool MainMenuEditCommands::canPerform(Command command)
{
    const FocusedText text;
    if (!text.exists())
        return false;
    switch (command) {
    case Command::Copy:
        // Copying leaves the text as it is, so a read-only view qualifies; the commands that
        // change the text also need an editable one.
        return text.hasSelection();
    case Command::Cut:
    case Command::Delete:
    case Command::MakeUpperCase:
    case Command::MakeLowerCase:
    case Command::Capitalize:
        return text.isEditable() && text.hasSelection();
    case Command::Paste:
    case Command::PasteAndMatchStyle:
        return text.isEditable() && clipboardHasText();
    case Command::SelectAll:
        return text.hasText();
    }
    return false;
}

void MainMenuEditCommands::perform(Command command)
{
    // Focus or selection may have changed since the item was validated. The check also ensures a
    // selection for replaceSelection(), as selectionStart() of a line edit without one is -1.
    if (!canPerform(command))
        return;
    FocusedText text;
    switch (command) {
    case Command::Cut:
        text.cut();
        break;
    case Command::Copy:
        text.copy();
        break;
    case Command::Paste:
        text.paste();
        break;
    case Command::PasteAndMatchStyle:
        text.pastePlain();
        break;
    case Command::Delete:
        text.deleteSelection();
        break;
    case Command::SelectAll:
        text.selectAll();
        break;
    case Command::MakeUpperCase:
        // QLocale() applies the default locale's case rules, and the result may differ in length
        // from the selection; capitalized() maps single characters without a locale.
        text.replaceSelection(QLocale().toUpper(text.selectedText()));
        break;
    case Command::MakeLowerCase:
        text.replaceSelection(QLocale().toLower(text.selectedText()));
        break;
    case Command::Capitalize:
        text.replaceSelection(capitalized(text.selectedText()));
        break;
    }
}
