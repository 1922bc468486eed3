#pragma once

#include "Platform/UI/Widgets/BalloonWindow.h"

class SpotlightView;

// The window of the document search balloon. It closes at once when it
// stops being the active window (a click elsewhere); its controller then
// stops the search.
class SpotlightWindow : public Platform::BalloonWindow {
    Q_OBJECT
public:
    explicit SpotlightWindow(QWidget* parent = nullptr);

    SpotlightView* contentView() const { return m_contentView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SpotlightView* m_contentView = nullptr;
};
