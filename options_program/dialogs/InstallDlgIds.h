#pragma once
// The upgrade dialog's template and control ids.

#define IDD_INSTALL_DIALOG 200
#define IDC_INSTALLED_VERSIONS 2021
#define IDC_INSTALL_STATUS 2025
#define IDC_UPGRADE 2026
#define IDC_UNINSTALL 2032
