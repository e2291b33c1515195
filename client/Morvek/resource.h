// Resource ids of the flash player: its windows, controls, menu, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_MORVEK_DIALOG 102
#define IDD_MAX_DIALOG 131

// The program's icon.
#define IDR_MAINFRAME 128
// The movie's right-click menu.
#define IDR_ZOOM_MENU 130

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls: the movie (in both windows), the two movie buttons, the comment log and the
// two buttons of the full layout.
#define IDC_FLASH 1000
#define IDC_TALK 1010
#define IDC_BROADBAND 1011
#define IDC_NEWS 1012
#define IDC_RECORD 1013
#define IDC_COMMENT_LOG 1014

// The zoom menu's commands.
#define ID_ZOOM_ENLARGE 32771
#define ID_ZOOM_SHRINK 32772

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
