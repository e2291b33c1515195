// Resource ids of the leave-a-message window: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_GLEMWIK_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window.
#define IDC_MESSAGE 1000
#define IDC_RECIPIENT 1001
#define IDC_FINISH 1002

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
