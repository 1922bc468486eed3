/*
 * Shows alerts, file panels and sheets as Qt widgets and turns their outcome into response codes.
 * Alerts and panels take the same route: an answer supplied by a test comes first, then a fallback
 * when there is no QApplication, and only then a real dialog. The modal calls block in exec() and
 * return the response. The sheet calls hand their completion either to finishLater, when the
 * answer is known without a sheet, or to attachSheet, which finishSheet later matches by the same
 * sheet object. Panel results are also written into the caller's panel.
 */
#include "Platform/UI/Widgets/WidgetModalRunner.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Widgets/AlertDialog.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <mutex>

namespace Platform {

namespace {

// Guards the handler below, which is read and replaced under this lock.
std::mutex g_handlerLock;
WidgetModalRunner::AboutToShowHandler& handler()
{
    static WidgetModalRunner::AboutToShowHandler current;
    return current;
}

// The folder the last confirmed panel showed, where a panel that names none
// opens (panels run on the main thread only).
QString& lastPanelDirectory()
{
    static QString folder;
    return folder;
}

// The program's file dialog. Qt's own chooses either folders or files; an
// open panel may choose both, several at once: the confirming button then
// takes what is selected, a folder too, while a double click still opens a
// folder. Qt leaves folders out of the name field and offers to open them
// instead of taking them; the field names every selected entry here and
// the button keeps the panel's prompt.
class FilePanelDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The prompt is the confirming button's title (empty: Qt's own).
    void setChoosesFoldersAndFiles(bool chooses, const QString& prompt)
    {
        // Returning when nothing changes keeps the signals below from being connected twice.
        if (m_foldersAndFiles == chooses)
            return;
        m_foldersAndFiles = chooses;
        m_prompt = prompt.isEmpty() ? tr("&Choose") : prompt;
        // These are the object names inside Qt's own widget dialog. If either child is absent, the
        // dialog goes without the extra naming and button updates.
        auto* list = findChild<QListView*>(QStringLiteral("listView"));
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!chooses || !list || !name)
            return;
        // After Qt's own handlers of the same signals, which come first.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list, name] {
            nameSelectedEntries(*list, *name);
            // Called directly because nameSelectedEntries sets the field with its signals blocked,
            // so the textChanged connection below stays silent.
            updateConfirmingButton();
        });
        connect(name, &QLineEdit::textChanged, this, [this] { updateConfirmingButton(); });
        connect(this, &QFileDialog::directoryEntered, this, [this] { updateConfirmingButton(); });
    }

    // QFileDialog::accept would enter a chosen folder instead of returning it, so the mixed mode
    // goes straight to QDialog::accept. The paths are read afterwards through selectedFiles.
    void accept() override
    {
        if (!m_foldersAndFiles) {
            QFileDialog::accept();
            return;
        }
        if (canConfirm())
            QDialog::accept();
    }

private:
    bool canConfirm() const
    {
        const QStringList chosen = selectedFiles();
        // all_of is true for an empty list, hence the separate test. exists() follows links and
        // fails for one whose target is gone; isSymLink still lets such a link be chosen.
        return !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) {
            const QFileInfo entry(path);
            return entry.exists() || entry.isSymLink();
        });
    }

    void nameSelectedEntries(const QListView& list, QLineEdit& name)
    {
        QStringList names;
        for (const QModelIndex& row : list.selectionModel()->selectedRows())
            names << row.data().toString();
        // An empty selection leaves the field alone, and so does a field with the focus, since the
        // user may be typing in it.
        if (names.isEmpty() || name.hasFocus())
            return;
        // Two entries become "a.txt" "Docs", each in quotes, the form in which Qt's dialog reads
        // several names from one field; a single name stays bare.
        if (names.size() > 1) {
            for (QString& each : names)
                each = QLatin1Char('"') + each + QLatin1Char('"');
        }
        // The selection is what it names already.
        const QSignalBlocker quiet(name);
        name.setText(names.join(QLatin1Char(' ')));
    }

    void updateConfirmingButton()
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons)
            return;
        // Qt may change the title and state of this button whenever the selection, the text or the
        // folder changes, so both are set again after each of these. Buttons of other roles, such
        // as Cancel, are left alone.
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole)
                continue;
            button->setText(m_prompt);
            button->setEnabled(canConfirm());
        }
    }

    bool m_foldersAndFiles = false;
    QString m_prompt;
};

} // namespace

std::shared_ptr<WidgetModalRunner> WidgetModalRunner::install()
{
    auto runner = std::make_shared<WidgetModalRunner>();
    ModalRunner::setShared(runner);
    return runner;
}

void WidgetModalRunner::setAboutToShowHandlerForTesting(AboutToShowHandler replacement)
{
    // An empty replacement removes the handler, as aboutToShow tests it before the call.
    std::lock_guard lock(g_handlerLock);
    handler() = std::move(replacement);
}

void WidgetModalRunner::aboutToShow(QWidget& dialog)
{
    // The handler is copied under the lock and called outside it, so it can replace itself or show
    // another dialog without deadlocking on the non-recursive mutex.
    AboutToShowHandler current;
    {
        std::lock_guard lock(g_handlerLock);
        current = handler();
    }
    if (current)
        current(dialog);
}

bool WidgetModalRunner::widgetsAvailable()
{
    // A QCoreApplication or QGuiApplication, or none at all, gives false; creating a QWidget then
    // would abort the program.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* WidgetModalRunner::windowWidget(QObject* window)
{
    auto* widget = qobject_cast<QWidget*>(window);
    // Any widget inside a window will do, as its top-level window is used. Null or an object that
    // is no widget gives null, which callers take as having no window for a sheet.
    return widget ? widget->window() : nullptr;
}

QPoint WidgetModalRunner::sheetPosition(const QWidget& window, const QSize& sheetSize)
{
    const QPoint contentTop = window.mapToGlobal(QPoint(0, sheetTopOffset(window)));
    // Centred across the window: one 800 wide at global x 100 puts a sheet 400 wide at 100 + (800
    // - 400) / 2 = 300. A sheet wider than the window sticks out equally on both sides.
    return { contentTop.x() + (window.width() - sheetSize.width()) / 2, contentTop.y() };
}

int WidgetModalRunner::sheetTopOffset(const QWidget& window)
{
    // A window without the property yields an invalid QVariant, which converts to 0: the sheet
    // then starts at the top of the content.
    return window.property(kSheetTopOffsetProperty).toInt();
}

void WidgetModalRunner::attachAsSheet(QWidget& sheet, QWidget& window)
{
    // Setting the parent makes the window own the sheet, and it also hides the sheet, so callers
    // show it after this.
    sheet.setParent(&window, Qt::Dialog | Qt::FramelessWindowHint);
    sheet.setWindowModality(Qt::WindowModal);
    // The size must be settled before the move, because the position is computed from it.
    sheet.adjustSize();
    sheet.move(sheetPosition(window, sheet.size()));
}

long WidgetModalRunner::runModal(Alert& alert)
{
    if (const auto answered = answeredByTest(alert))
        return *answered;
    return widgetsAvailable() ? showModalAlert(alert) : cautiousResponse(alert);
}

long WidgetModalRunner::showModalAlert(Alert& alert)
{
    // Made on the heap: the window it stands over may go while it runs (a
    // popover let go of), taking the alert with it, which then answers as
    // one taken down without a button.
    QPointer<AlertDialog> dialog = new AlertDialog(alert, QApplication::activeWindow());
    dialog->setWindowModality(Qt::ApplicationModal);
    aboutToShow(*dialog);
    dialog->exec();
    // The QPointer turns null if the dialog was deleted while exec() ran; nothing of it may be
    // read then.
    if (!dialog)
        return Alert::ModalResponseAbort;
    // The accessory is released and the response read while the dialog still exists; the sheet
    // path in beginSheet keeps the same order.
    dialog->releaseAccessory();
    const long response = dialog->response();
    delete dialog;
    return response;
}

void WidgetModalRunner::beginSheet(Alert& alert, QObject* window, std::function<void(long)> completion)
{
    QWidget* parent = windowWidget(window);
    if (const auto answered = answeredByTest(alert)) {
        finishLater(window, *answered, std::move(completion));
        return;
    }
    if (!widgetsAvailable()) {
        finishLater(window, cautiousResponse(alert), std::move(completion));
        return;
    }
    if (!parent) {
        // With no window to attach to, the alert runs application-modal and this call blocks until
        // it is answered.
        finishLater(window, showModalAlert(alert), std::move(completion));
        return;
    }
    auto* dialog = new AlertDialog(alert);
    attachAsSheet(*dialog, *parent);
    // Registered before the dialog opens, so that the completion is in place by the time finished
    // can be emitted.
    attachSheet(dialog, parent, std::move(completion));
    // The dialog is the context object too, so the connection ends with it. The lambda holds this
    // as a plain pointer, so the runner must outlive the sheet.
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int) {
        dialog->releaseAccessory();
        finishSheet(dialog, dialog->response());
        // The dialog is still emitting its signal here, so it can't be deleted on the spot.
        dialog->deleteLater();
    });
    aboutToShow(*dialog);
    dialog->open();
}

void WidgetModalRunner::prepareFileDialog(QFileDialog& dialog, const SavePanel& panel)
{
    // Our own dialog behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(panel.identifier);
    dialog.setAccessibleName(panel.identifier);
    if (!panel.title.isEmpty())
        dialog.setWindowTitle(panel.title);
    if (!panel.message.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, panel.message);
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    // Never the process's working folder, which means nothing to the user.
    if (!panel.directoryPath.isEmpty())
        dialog.setDirectory(panel.directoryPath);
    else if (!lastPanelDirectory().isEmpty() && QFileInfo(lastPanelDirectory()).isDir())
        dialog.setDirectory(lastPanelDirectory());
    else
        dialog.setDirectory(QDir::homePath());
    dialog.setOption(QFileDialog::ReadOnly, !panel.canCreateDirectories);
    if (panel.showsHiddenFiles)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    QStringList filters;
    // The types png and jpg become the single filter "*.png *.jpg", which shows both kinds at
    // once.
    for (const QString& type : panel.allowedFileTypes)
        filters << QStringLiteral("*.%1").arg(type);
    if (!filters.isEmpty())
        dialog.setNameFilter(filters.join(QLatin1Char(' ')));
    if (panel.isOpenPanel()) {
        const auto& open = static_cast<const OpenPanel&>(panel);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Qt has no file mode for folders and files together. That case uses a file mode below,
        // and FilePanelDialog then lets folders through; a panel that allows folders alone gets
        // Qt's Directory mode.
        const bool foldersAndFiles = open.canChooseDirectories && open.canChooseFiles;
        if (open.canChooseDirectories && !open.canChooseFiles) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setFileMode(open.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        // The parameter is a plain QFileDialog, and FilePanelDialog has no Q_OBJECT of its own for
        // qobject_cast to recognise. This has to follow DontUseNativeDialog above, since it looks
        // for Qt's own child widgets.
        if (auto* ours = dynamic_cast<FilePanelDialog*>(&dialog))
            ours->setChoosesFoldersAndFiles(foldersAndFiles, panel.prompt);
        dialog.setOption(QFileDialog::DontResolveSymlinks, !open.resolvesAliases);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The first allowed type completes a name typed without a suffix: with txt first, "note"
        // becomes "note.txt".
        if (!panel.allowedFileTypes.isEmpty())
            dialog.setDefaultSuffix(panel.allowedFileTypes.first());
        if (!panel.nameFieldStringValue.isEmpty())
            dialog.selectFile(panel.nameFieldStringValue);
    }
}

long WidgetModalRunner::readFileDialog(QFileDialog& dialog, bool accepted, SavePanel& panel)
{
    // Cancelling empties the paths, so none remain from an earlier run of the same panel.
    panel.chosenPaths = accepted ? dialog.selectedFiles() : QStringList();
    if (accepted)
        lastPanelDirectory() = dialog.directory().absolutePath();
    return accepted ? ModalResponseOK : ModalResponseCancel;
}

long WidgetModalRunner::runPanel(SavePanel& panel)
{
    if (const auto answered = answeredByTest(panel))
        return *answered;
    if (!widgetsAvailable()) {
        // With nobody to ask, the panel counts as cancelled and its paths are cleared to match.
        panel.chosenPaths.clear();
        return ModalResponseCancel;
    }
    return showModalPanel(panel);
}

long WidgetModalRunner::showModalPanel(SavePanel& panel)
{
    // On the heap, as an alert: gone with its window, it is cancelled.
    QPointer<FilePanelDialog> dialog = new FilePanelDialog(QApplication::activeWindow());
    prepareFileDialog(*dialog, panel);
    dialog->setWindowModality(Qt::ApplicationModal);
    aboutToShow(*dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog was deleted during exec(), so its selection can't be read.
    if (!dialog) {
        panel.chosenPaths.clear();
        return ModalResponseCancel;
    }
    const long response = readFileDialog(*dialog, accepted, panel);
    delete dialog;
    return response;
}

void WidgetModalRunner::beginPanelSheet(SavePanel& panel, QObject* window, std::function<void(long)> completion)
{
    QWidget* parent = windowWidget(window);
    if (const auto answered = answeredByTest(panel)) {
        finishLater(window, *answered, std::move(completion));
        return;
    }
    if (!widgetsAvailable()) {
        panel.chosenPaths.clear();
        finishLater(window, ModalResponseCancel, std::move(completion));
        return;
    }
    if (!parent) {
        finishLater(window, showModalPanel(panel), std::move(completion));
        return;
    }
    auto* dialog = new FilePanelDialog;
    prepareFileDialog(*dialog, panel);
    attachAsSheet(*dialog, *parent);
    attachSheet(dialog, parent, std::move(completion));
    // The panel is kept by address and written to when the dialog finishes, so the caller must
    // keep it alive until then.
    SavePanel* answered = &panel;
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, answered](int result) {
        // Fills in the panel's paths before the response goes out, so the completion can read
        // them.
        const long response = readFileDialog(*dialog, result == QDialog::Accepted, *answered);
        finishSheet(dialog, response);
        dialog->deleteLater();
    });
    aboutToShow(*dialog);
    dialog->open();
}

void WidgetModalRunner::beginSheetWindow(QObject* sheet, QObject* window, std::function<void(long)> completion)
{
    auto* sheetWidget = qobject_cast<QWidget*>(sheet);
    QWidget* parent = windowWidget(window);
    // Attached before the checks below, so endSheet can deliver a result for a sheet that is no
    // widget or has no window to stand over.
    attachSheet(sheet, window, std::move(completion));
    if (!sheetWidget || !parent || !widgetsAvailable())
        return;
    attachAsSheet(*sheetWidget, *parent);
    // Shown without a nested event loop; this sheet has no finished signal connected here and ends
    // through endSheet.
    sheetWidget->show();
    sheetWidget->raise();
}

void WidgetModalRunner::endSheet(QObject* sheet, long returnCode)
{
    // Hides the sheet before the result is delivered, and does not delete it.
    if (auto* sheetWidget = qobject_cast<QWidget*>(sheet))
        sheetWidget->hide();
    finishSheet(sheet, returnCode);
}

} // namespace Platform
