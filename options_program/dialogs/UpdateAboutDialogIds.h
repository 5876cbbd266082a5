#pragma once
// Resource ids of the update check, about, highlighting test and main dialogs (dialogs 400-499,
// controls and strings 4000-4999).

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The program's icon.
#define IDR_MAINFRAME 128

#define IDD_ABOUTBOX 400
#define IDD_KRVHITLUME_CFG_DIALOG 402
#define IDD_UPDATE_DIALOG 433
#define IDD_HIGHLIGHTING_TEST 435

// Update check.
#define IDC_INSTALLED_VERSION 4022
#define IDC_RELEASED_VERSION 4024
#define IDC_UPDATE_STATUS 4025
#define IDC_GET_UPDATE 4026
#define IDC_VIEW_RELEASE_NOTES 4027

// Highlighting test.
#define IDC_TEST_BROWSER 4004
#define IDC_TEST_ADDRESS 4021
#define IDC_TEST_GO 4028

// Main dialog and about box.
#define IDC_MAIN_PLACEHOLDER 4030
#define IDC_ABOUT_ICON 4031
#define IDC_ABOUT_PRODUCT 4032
#define IDC_ABOUT_COPYRIGHT 4033

// Strings.
#define IDS_ABOUTBOX 4001

// The system menu's About command.
#define IDM_ABOUTBOX 0x0010 // kAboutBoxCommand
