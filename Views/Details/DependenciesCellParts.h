#pragma once

#include "Views/Controls/Styling/FontName.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;
class UMTickerScrollView;

namespace Platform {
class Button;
} // namespace Platform

// The small widgets the cells of the related-files outline are made of,
// made alike: none of them takes the keyboard focus from the outline.
namespace DependenciesCellParts {

QLabel* makeLabel(QWidget* parent, FontName font, double size, const QColor& color);
void setTextColor(QLabel& label, const QColor& color);
// A borderless button drawing only its image (the alternate one while it
// is pressed or on).
Platform::Button* makeImageButton(QWidget* parent, const QString& image, const QString& alternateImage);
// A tri-state check box drawn with the check-box images.
Platform::Button* makeCheckbox(QWidget* parent);
// The expand button: a closed arrow, open while its state is 1.
Platform::Button* makeExpandButton(QWidget* parent);
void setImages(Platform::Button& button, const QString& image, const QString& alternateImage);
// The grey of a file's folder under or beside its name.
QColor pathColor();
// The line under a file's name that tells its folder, scrolling while the
// pointer rests on a folder too long for it.
UMTickerScrollView* makePathTicker(QWidget* parent);

} // namespace DependenciesCellParts
