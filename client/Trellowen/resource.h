// Resource ids of the message manager: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_TRELLOWEN_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window.
#define IDC_VIEW 1001
#define IDC_DELETE 1002
#define IDC_ADD_FRIEND 1003
#define IDC_REPLY 1004

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
