// Resource ids of the group description viewer: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_BELMUTHE_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window.
#define IDC_GROUP_TEXT 1000

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
