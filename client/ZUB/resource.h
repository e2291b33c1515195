// Resource ids of the update shell: its windows, controls, picture, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_ZUB_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128
// The picture above the two counters.
#define IDB_ZUB_PICTURE 130

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window (the exit button is IDCANCEL).
#define IDC_PERCENT 1002
#define IDC_SECONDS 1003
#define IDC_PICTURE 1004

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
