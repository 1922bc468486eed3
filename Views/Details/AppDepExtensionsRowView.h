#pragma once

#include "Views/Details/GenericExtensionsRowView.h"

#include <QString>

// The row of the extensions outline; it draws as every row of the
// extension lists does.
class AppDepExtensionsRowView : public GenericExtensionsRowView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("DepExtRow");

    explicit AppDepExtensionsRowView(QWidget* parent = nullptr);
};
