#pragma once
// The engine's fixed product codes and edition words, as text for both string kinds.

#define KRV_BRELVIN_UPGRADE_CODE "{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A01}"
#define KRV_BRELVIN_OLD_PRODUCT_CODE "{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A02}" // releases 7.20 and earlier
#define KRV_MAVRITH_UPGRADE_CODE "{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A03}"
#define KRV_QUELLET_PRODUCT_CODE "{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A04}"
#define KRV_BRELVIN_EDITION_WORD "Brelvin"
#define KRV_MAVRITH_EDITION_WORD "Mavrith"
#define KRV_OSTIVA_EDITION_WORD "Ostiva"

#define KRV_WIDE_TEXT2(text) L##text
#define KRV_WIDE_TEXT(text) KRV_WIDE_TEXT2(text)
