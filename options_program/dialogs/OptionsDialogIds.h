#pragma once
// Resource identifiers of the options, diagnostics and download dialogs (dialogs 300-399,
// controls and strings 3000-3999). Shared by the dialog templates and the code.

#define IDD_OPTDLG_DIAGNOSTICS 329
#define IDD_OPTDLG_OPTIONS 332
#define IDD_OPTDLG_DOWNLOAD 337

// Options dialog.
#define IDC_OPTDLG_LOCAL_ONLY 3013
#define IDC_OPTDLG_SAME_SITE 3014
#define IDC_OPTDLG_SAME_DOMAIN 3015
#define IDC_OPTDLG_TRUSTED_SITES 3017
#define IDC_OPTDLG_VERIFY_SERVERS 3018
#define IDC_OPTDLG_HELP 3020
#define IDC_OPTDLG_VERSION 3022
#define IDC_OPTDLG_CHECK_UPDATES 3023
#define IDC_OPTDLG_DIAGNOSTICS 3026
#define IDC_OPTDLG_STATUS 3029
#define IDC_OPTDLG_VIEWER 3030
#define IDC_OPTDLG_REINSTALL 3035

// Diagnostics dialog (it shares the status, viewer and version fields' ids).
#define IDC_OPTDLG_ENABLE_PLUGIN 3000
#define IDC_OPTDLG_DISABLE_PLUGIN 3001
#define IDC_OPTDLG_PLUGIN_STATUS 3003
#define IDC_OPTDLG_ARCHIVE_PATH 3021
#define IDC_OPTDLG_ZIP_LOGS 3026
#define IDC_OPTDLG_LOGGING 3028
#define IDC_OPTDLG_IGNORE_CERT_ERRORS 3031

// Download dialog.
#define IDC_OPTDLG_DOWNLOAD_LINK 3034

// Strings.
#define IDS_OPTDLG_ENABLED 3102
#define IDS_OPTDLG_NOT_ENABLED 3103
