#pragma once
// The setup engine's fixed Windows Installer codes of the family's products and their edition
// words.

extern const wchar_t kBrelvinUpgradeCode[];
extern const wchar_t kBrelvinOldProductCode[]; // releases 7.20 and earlier
extern const wchar_t kMavrithUpgradeCode[];
extern const wchar_t kQuelletProductCode[];
extern const wchar_t kBrelvinEditionWord[];
extern const wchar_t kMavrithEditionWord[];
extern const wchar_t kOstivaEditionWord[];
