// Resource ids of the local settings window: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_HOSKANDEL_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window: the six option boxes, the box that forgets the remembered
// sign-in, and the two home pages with the boxes that open and save them.
#define IDC_AUTO_REFRESH 1000
#define IDC_SOUND 1001
#define IDC_TRAY_FLASH 1002
#define IDC_START_IN_TRAY 1003
#define IDC_FORGET_SIGN_IN 1004
#define IDC_INVISIBLE 1005
#define IDC_OWN_HOME_PAGE 1006
#define IDC_COMPANY_HOME_PAGE 1007
#define IDC_EDIT_HOME_PAGES 1008
#define IDC_SAVE_HOME_PAGES 1009
#define IDC_KEYBOARD_LIGHT 1010

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
