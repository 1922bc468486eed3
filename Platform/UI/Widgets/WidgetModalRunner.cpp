#include "Platform/UI/Widgets/WidgetModalRunner.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Widgets/AlertDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <mutex>

namespace Platform {

namespace {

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

} // namespace

std::shared_ptr<WidgetModalRunner> WidgetModalRunner::install()
{
    auto runner = std::make_shared<WidgetModalRunner>();
    ModalRunner::setShared(runner);
    return runner;
}

void WidgetModalRunner::setAboutToShowHandlerForTesting(AboutToShowHandler replacement)
{
    std::lock_guard lock(g_handlerLock);
    handler() = std::move(replacement);
}

void WidgetModalRunner::aboutToShow(QWidget& dialog)
{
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
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* WidgetModalRunner::windowWidget(QObject* window)
{
    auto* widget = qobject_cast<QWidget*>(window);
    return widget ? widget->window() : nullptr;
}

QPoint WidgetModalRunner::sheetPosition(const QWidget& window, const QSize& sheetSize)
{
    const QPoint contentTop = window.mapToGlobal(QPoint(0, sheetTopOffset(window)));
    return { contentTop.x() + (window.width() - sheetSize.width()) / 2, contentTop.y() };
}

int WidgetModalRunner::sheetTopOffset(const QWidget& window)
{
    return window.property(kSheetTopOffsetProperty).toInt();
}

void WidgetModalRunner::attachAsSheet(QWidget& sheet, QWidget& window)
{
    sheet.setParent(&window, Qt::Dialog | Qt::FramelessWindowHint);
    sheet.setWindowModality(Qt::WindowModal);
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
    AlertDialog dialog(alert, QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    aboutToShow(dialog);
    dialog.exec();
    dialog.releaseAccessory();
    return dialog.response();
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
        finishLater(window, showModalAlert(alert), std::move(completion));
        return;
    }
    auto* dialog = new AlertDialog(alert);
    attachAsSheet(*dialog, *parent);
    attachSheet(dialog, parent, std::move(completion));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int) {
        dialog->releaseAccessory();
        finishSheet(dialog, dialog->response());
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
    for (const QString& type : panel.allowedFileTypes)
        filters << QStringLiteral("*.%1").arg(type);
    if (!filters.isEmpty())
        dialog.setNameFilter(filters.join(QLatin1Char(' ')));
    if (panel.isOpenPanel()) {
        const auto& open = static_cast<const OpenPanel&>(panel);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (open.canChooseDirectories && !open.canChooseFiles) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else if (open.canChooseDirectories) {
            dialog.setFileMode(QFileDialog::Directory);
        } else {
            dialog.setFileMode(open.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        dialog.setOption(QFileDialog::DontResolveSymlinks, !open.resolvesAliases);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!panel.allowedFileTypes.isEmpty())
            dialog.setDefaultSuffix(panel.allowedFileTypes.first());
        if (!panel.nameFieldStringValue.isEmpty())
            dialog.selectFile(panel.nameFieldStringValue);
    }
}

long WidgetModalRunner::readFileDialog(QFileDialog& dialog, bool accepted, SavePanel& panel)
{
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
        panel.chosenPaths.clear();
        return ModalResponseCancel;
    }
    return showModalPanel(panel);
}

long WidgetModalRunner::showModalPanel(SavePanel& panel)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepareFileDialog(dialog, panel);
    dialog.setWindowModality(Qt::ApplicationModal);
    aboutToShow(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return readFileDialog(dialog, accepted, panel);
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
    auto* dialog = new QFileDialog;
    prepareFileDialog(*dialog, panel);
    attachAsSheet(*dialog, *parent);
    attachSheet(dialog, parent, std::move(completion));
    SavePanel* answered = &panel;
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, answered](int result) {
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
    attachSheet(sheet, window, std::move(completion));
    if (!sheetWidget || !parent || !widgetsAvailable())
        return;
    attachAsSheet(*sheetWidget, *parent);
    sheetWidget->show();
    sheetWidget->raise();
}

void WidgetModalRunner::endSheet(QObject* sheet, long returnCode)
{
    if (auto* sheetWidget = qobject_cast<QWidget*>(sheet))
        sheetWidget->hide();
    finishSheet(sheet, returnCode);
}

} // namespace Platform
