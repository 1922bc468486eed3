#pragma once

#include <QTextBrowser>

// A text view that shows text and lets links be clicked, but never takes
// the keyboard focus (tabbing through a dialog skips it), selects nothing
// and has no context menu.
class UneditableTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit UneditableTextView(QWidget* parent = nullptr);
    virtual bool acceptsFirstResponder() const { return false; }

    // Points kept free at each side of every line, as the Mac's text
    // container keeps by default.
    static constexpr double LineFragmentPadding = 5;
};
