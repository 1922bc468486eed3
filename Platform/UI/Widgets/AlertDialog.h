#pragma once

#include "Platform/UI/Alert.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

namespace Platform {

// The window of an alert: icon, message, informative text, the accessory
// view, the suppression box and the buttons, the first button rightmost and
// the default. Return chooses the button with Return as its key, Escape
// the one with Escape (nothing when none has it). It answers the chosen
// button's tag; the alert's suppression state is written back.
class AlertDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int Width = 420;

    explicit AlertDialog(Alert& alert, QWidget* parent = nullptr);
    ~AlertDialog() override;

    long response() const { return m_response; }
    const QList<QPushButton*>& buttons() const { return m_buttons; }
    QCheckBox* suppressionButton() const { return m_suppression; }
    // Gives the accessory back to nobody, so that closing the alert never
    // deletes a view the caller owns.
    void releaseAccessory();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(qsizetype index);
    QWidget* buildButtonRow();

    Alert& m_alert;
    QList<QPushButton*> m_buttons;
    QCheckBox* m_suppression = nullptr;
    QPointer<QWidget> m_accessory;
    long m_response = Alert::ModalResponseAbort;
};

} // namespace Platform
