#pragma once

#include "Views/Controls/BackView.h"

// The back of the extension groups list; its keys and clicks are its
// base's.
class AppListExtensionsView : public BackView {
    Q_OBJECT
public:
    explicit AppListExtensionsView(QWidget* parent = nullptr);
};
