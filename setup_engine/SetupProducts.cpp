/*
 * Defines wide-character forms of the SetupCodes.h upgrade codes, product codes and edition words,
 * so code working with wide strings can use them directly.
 */
#include "SetupProducts.h"

#include "SetupCodes.h"

const wchar_t kBrelvinUpgradeCode[] = KRV_WIDE_TEXT(KRV_BRELVIN_UPGRADE_CODE);
const wchar_t kBrelvinOldProductCode[] = KRV_WIDE_TEXT(KRV_BRELVIN_OLD_PRODUCT_CODE);
const wchar_t kMavrithUpgradeCode[] = KRV_WIDE_TEXT(KRV_MAVRITH_UPGRADE_CODE);
const wchar_t kQuelletProductCode[] = KRV_WIDE_TEXT(KRV_QUELLET_PRODUCT_CODE);
const wchar_t kBrelvinEditionWord[] = KRV_WIDE_TEXT(KRV_BRELVIN_EDITION_WORD);
const wchar_t kMavrithEditionWord[] = KRV_WIDE_TEXT(KRV_MAVRITH_EDITION_WORD);
const wchar_t kOstivaEditionWord[] = KRV_WIDE_TEXT(KRV_OSTIVA_EDITION_WORD);
