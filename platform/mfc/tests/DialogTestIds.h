#pragma once
// The test dialog's template and control ids.

#define IDD_DEMO_DIALOG 290
#define IDC_DEMO_NAME 2901
#define IDC_DEMO_CHOICE 2902
#define IDC_DEMO_LIST 2903
#define IDC_DEMO_CHECK 2904
#define IDC_DEMO_APPLY 2905
#define IDC_DEMO_LABEL 2906
#define IDC_DEMO_PROGRESS 2907
