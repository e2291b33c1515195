// Resource ids of the find-a-member window: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_FIND_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window ("查找" is IDOK).
#define IDC_MEMBER_ID 1001
#define IDC_NAME 1002
#define IDC_RADIO_ONLINE 1003
#define IDC_RADIO_ALL 1004
#define IDC_NAME_LABEL 1005
#define IDC_MEMBER_ID_LABEL 1006
#define IDC_SCOPE_FRAME 1007

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
