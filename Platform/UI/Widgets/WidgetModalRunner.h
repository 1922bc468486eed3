#pragma once

#include "Platform/UI/ModalRunner.h"

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace Platform {

// The runner that shows real windows: alerts as AlertDialog, panels as the
// program's own file dialog (the same on every desktop), both either
// application-modal or as sheets: window-modal, frameless, attached to the
// top of their window and centred on it. A test's answer still comes first.
class WidgetModalRunner : public ModalRunner {
public:
    // Makes a widget runner the shared one (once a QApplication exists).
    static std::shared_ptr<WidgetModalRunner> install();

    long runModal(Alert& alert) override;
    void beginSheet(Alert& alert, QObject* window, std::function<void(long response)> completion) override;
    long runPanel(SavePanel& panel) override;
    void beginPanelSheet(SavePanel& panel, QObject* window, std::function<void(long response)> completion) override;
    void beginSheetWindow(QObject* sheet, QObject* window, std::function<void(long response)> completion) override;
    void endSheet(QObject* sheet, long returnCode) override;

    // Called with each dialog (an AlertDialog, a QFileDialog) just before it
    // shows; tests drive the real window through it.
    using AboutToShowHandler = std::function<void(QWidget& dialog)>;
    static void setAboutToShowHandlerForTesting(AboutToShowHandler handler);

    // Where a sheet of that size hangs from the window: centred, its top on
    // the top of the window's content, in global coordinates; lower by the
    // window's property kSheetTopOffsetProperty (points) where it has one,
    // as a window whose tool bar is drawn in its content asks.
    static QPoint sheetPosition(const QWidget& window, const QSize& sheetSize);
    static constexpr const char* kSheetTopOffsetProperty = "sheetTopOffset";
    static int sheetTopOffset(const QWidget& window);

private:
    static bool widgetsAvailable();
    static long showModalAlert(Alert& alert);
    static long showModalPanel(SavePanel& panel);
    static void aboutToShow(QWidget& dialog);
    static QWidget* windowWidget(QObject* window);
    static void prepareFileDialog(QFileDialog& dialog, const SavePanel& panel);
    static long readFileDialog(QFileDialog& dialog, bool accepted, SavePanel& panel);
    void attachAsSheet(QWidget& sheet, QWidget& window);
};

} // namespace Platform
