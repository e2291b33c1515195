// Resource ids of the three-step card wizard: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_DULCAMENT_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the wizard.
#define IDC_KEYWORD 1000
#define IDC_SUBJECT 1001
#define IDC_CONTENT 1002
#define IDC_WEB_PAGE 1003
#define IDC_VALIDITY 1005
#define IDC_PREVIOUS 1006
#define IDC_NEXT 1007
#define IDC_STEP_TITLE 1008
#define IDC_KEYWORD_LABEL 1009
#define IDC_SUBJECT_LABEL 1010
#define IDC_INFO 1011
#define IDC_CONTENT_LABEL 1012
#define IDC_HINT 1013
#define IDC_WEB_PAGE_LABEL 1014
#define IDC_VALIDITY_LABEL 1016
#define IDC_HOURS_LABEL 1017
#define IDC_RULE 1018

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
