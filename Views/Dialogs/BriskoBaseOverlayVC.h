#pragma once

#include "Views/Dialogs/OverlayVC.h"

#include <QPointer>

// The base of the guided tour's slides: a slide builds its views when it is
// made and keeps the applications list's rectangle among its key frames,
// which places the shortcut hint beside the list.
class BriskoBaseOverlayVC : public OverlayVC {
    Q_OBJECT
public:
    QWidget* appsListView() const { return m_appsListView; }
    void setAppsListView(QWidget* view) { m_appsListView = view; }

protected:
    BriskoBaseOverlayVC() = default;

    void resetOverlayKeyFrames() override;

private:
    QPointer<QWidget> m_appsListView;
};
