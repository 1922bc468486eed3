#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

// The white back of the extensions view: it swallows clicks, takes the
// first click of an inactive window, and turns Space (49), Return (36) and
// Command-Return (3600) into the extension key notification; every other
// key is swallowed.
class BackView : public QWidget {
    Q_OBJECT
public:
    explicit BackView(QWidget* parent = nullptr);

    // The code a key press posts, none for a swallowed key.
    static std::optional<uint16_t> codeForKey(const QKeyEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
