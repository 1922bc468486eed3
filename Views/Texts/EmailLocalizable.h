#pragma once

#include <QString>

// Words of the support e-mail.
class EmailLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("EmailLocalizable");

    static QString subjectPremiumSupport();

    // Signature ending the body; the argument is the block of lines describing
    // the product and the system, each line with its own line break.
    static QString signatureForComputer(const QString& computerInfo);
};
