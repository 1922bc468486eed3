#pragma once

#include <QLabel>

// A text field whose height follows its width: its text wraps at words and
// it asks its layout for the height the text needs at the width it gets.
class MultilineWordWrapTextField : public QLabel {
    Q_OBJECT
public:
    explicit MultilineWordWrapTextField(QWidget* parent = nullptr);

    QString stringValue() const { return text(); }
    void setStringValue(const QString& value) { setText(value); }
};
