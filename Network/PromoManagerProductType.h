#pragma once

#include <cstdint>

// Which edition of the product the program is; it selects the texts the
// product is recommended with.
enum PromoManagerProductType : uint32_t {
    PromoManagerProductTypeOlderProduct = 0,
    PromoManagerProductTypeFreeEdition = 1,
    PromoManagerProductTypeFullEdition = 2,
};
