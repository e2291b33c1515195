// Resource ids of the news-card wizard: its windows, controls, pictures and icon.
#pragma once

// Dialog templates.
#define IDD_PRAVINT_DIALOG 102

// The program's icon and the two banners (step 1; steps 2 and 3).
#define IDR_MAINFRAME 128
#define IDB_BANNER_FIRST 129
#define IDB_BANNER_LATER 130

// Controls of the wizard.
#define IDC_FINISH 1000
#define IDC_NEXT 1001
#define IDC_STEP_TITLE 1002
#define IDC_PROMPT 1003
#define IDC_SITE1 1004
#define IDC_SITE2 1005
#define IDC_SITE3 1006
#define IDC_SITE4 1007
#define IDC_SITE_SUMMARY 1013
#define IDC_SITE_URL 1014
#define IDC_SITE5 1015
#define IDC_SITE6 1017
#define IDC_SITE7 1018
#define IDC_SITE8 1019
#define IDC_SUMMARY_LABEL 1020
#define IDC_BANNER_FIRST 1021
#define IDC_BANNER_LATER 1022
#define IDC_URL_LABEL 1026
