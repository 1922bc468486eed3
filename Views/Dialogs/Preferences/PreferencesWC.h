#pragma once

#include <QObject>
#include <QPointer>

class PreferencesMainView;
class PreferencesWindow;

// The preferences window's controller. One window per run, made on the
// first ShowPreferences; closing it keeps it, and the next ShowPreferences
// shows it again with the tab that was current. Sheets of the window hang
// from the lower edge of its title band. Main thread only.
class PreferencesWC : public QObject {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 620;
    static constexpr int kWindowHeight = 560;

    // Shows the window, making the controller first when there is none; a
    // window already shown only comes to the front.
    static void ShowPreferences();
    // None before the first ShowPreferences.
    static PreferencesWC* shared();
    // For tests that run many cases in one process: the window and its
    // controller go, and the next ShowPreferences makes them anew, as the
    // first one of a run does.
    static void forgetSharedForTesting();

    PreferencesWindow* window() const { return m_window; }
    PreferencesMainView* mainView() const { return m_mainView; }
    void showWindow();

private:
    PreferencesWC();
    ~PreferencesWC() override;
    void windowDidLoad();

    PreferencesWindow* m_window;
    PreferencesMainView* m_mainView;
};
