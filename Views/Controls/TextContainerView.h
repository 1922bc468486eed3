#pragma once

#include "Platform/UI/Color.h"

#include <QWidget>

// A rounded light grey-blue panel behind texts: filled with its background
// colour, always bordered in the fixed grey-blue.
class TextContainerView : public QWidget {
    Q_OBJECT
public:
    explicit TextContainerView(QWidget* parent = nullptr);

    virtual void awakeFromNib();
    Platform::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Platform::Color& color);
    static Platform::Color panelColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Platform::Color m_backgroundColor;
};
