#pragma once

#include <QString>

// The product's names as the texts insert them.
class PromoManager {
public:
    // The fixed short name of the product.
    static QString getAppShortName();
};
