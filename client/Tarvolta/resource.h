// Resource ids of the favourites card editor: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_TARVOLTA_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the editor.
#define IDC_SAVE 1000
#define IDC_DESCRIPTION 1001
#define IDC_SITE_HELP 1002
#define IDC_WEB_ADDRESS 1003

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
