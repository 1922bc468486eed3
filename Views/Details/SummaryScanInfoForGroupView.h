#pragma once

#include <QWidget>

// The tile's root view: white, with a thin dark border, showing the
// pointing hand while its cursor tracking is on (from its creation).
class SummaryScanInfoForGroupView : public QWidget {
    Q_OBJECT

public:
    explicit SummaryScanInfoForGroupView(QWidget* parent = nullptr);

    bool cursorTrackingEnabled() const { return m_cursorTrackingEnabled; }
    void setCursorTrackingEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_cursorTrackingEnabled = true;
};
