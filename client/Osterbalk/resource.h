// Resource ids of the day's account statement: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_OSTERBALK_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window.
#define IDC_INCOME 1000
#define IDC_STATEMENT_LIST 1001
#define IDC_CONTENT 1002
#define IDC_EXPENSE 1003
#define IDC_INCOME_TOTAL 1004
#define IDC_EXPENSE_TOTAL 1005
#define IDC_CONTENT_LABEL 1006

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
