#pragma once

#include "Views/Details/GenericExtensionsRowView.h"

#include <QString>

// The row of one group in the extension groups list.
class AppListExtensionsRowView : public GenericExtensionsRowView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("NameRow");

    explicit AppListExtensionsRowView(QWidget* parent = nullptr);
};
