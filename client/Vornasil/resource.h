// Resource ids of the main client's own windows, menus, icons and strings. The
// workspace page keeps its ids in PageResource.h.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_VORNASIL_DIALOG 102
#define IDD_LOGIN_DIALOG 164

// Icons: the program and online icon, the tray blink icon, the offline icon.
#define IDR_MAINFRAME 128
#define IDI_TRAY_BLINK 178
#define IDI_OFFLINE 270

// The tray menu (also the tray icon's id).
#define IDR_TRAY_MENU 236

// Strings.
#define IDS_ABOUTBOX 101

// Controls.
#define IDC_LOGIN_PROGRESS 1161
#define IDC_ABOUT_VERSION 1000

// Tray menu commands.
#define ID_MENU_SHOW_WINDOW 32771
#define ID_MENU_HIDE_WINDOW 32772
#define ID_MENU_DO_NOT_DISTURB 32798
#define ID_MENU_BACK_IN_FIVE 32799
#define ID_MENU_NO_REPLY 32800
#define ID_MENU_BACK_IN_HOURS 32801
#define ID_MENU_RESUME_TALK 32802
