#pragma once

#include "Views/Controls/NSViewWindowNotDraggable.h"
#include "Views/Dialogs/Preferences/PreferencesViewProtocol.h"

#include <memory>

class PreferencesCheckboxButton;
class QLabel;
class QPushButton;

// The Remove tab of the preferences: whether removed files skip the Trash,
// whether removals are logged, whether the confirmation shows after a
// successful removal, and a button that opens the folder of the logs.
// Each box stores its setting at once.
class PreferencesRemoveView : public NSViewWindowNotDraggable, public PreferencesViewProtocol {
    Q_OBJECT
public:
    explicit PreferencesRemoveView(QWidget* parent = nullptr);
    ~PreferencesRemoveView() override;

    void loadDefaultInformation() override;
    void updateData() override;

    void removePermanentlyButtonSelector();
    void showSuccessfullRemoveWindowSelector();
    void logRemovedFilesSelector();
    // Creates the log folder when it is missing (for the user alone) and
    // opens it in the file manager.
    void showLogsSelector();

    PreferencesCheckboxButton* removePermanentlyButton() const { return m_removePermanentlyButton; }
    PreferencesCheckboxButton* showSuccessfulRemoveWindowButton() const { return m_showSuccessfulRemoveWindow; }
    PreferencesCheckboxButton* logRemovedButton() const { return m_logRemovedButton; }
    QLabel* removePermanentlyDescriptionTextField() const { return m_removePermanentlyDescriptionTextField; }
    QPushButton* showLogsButton() const { return m_showLogsButton; }

private:
    void layOut();
    void awakeFromNib();

    PreferencesCheckboxButton* m_removePermanentlyButton;
    PreferencesCheckboxButton* m_showSuccessfulRemoveWindow;
    PreferencesCheckboxButton* m_logRemovedButton;
    QLabel* m_removePermanentlyDescriptionTextField;
    QPushButton* m_showLogsButton;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
