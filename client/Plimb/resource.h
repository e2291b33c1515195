// Resource ids of the card centre: its windows, controls, icons, bitmap and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_PLIMB_DIALOG 102

// The program's icon, the details toggle's two icons and the button column's background.
#define IDR_MAINFRAME 128
#define IDI_DETAILS_MORE 134
#define IDI_DETAILS_LESS 135
#define IDB_BUTTON_COLUMN 135

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103
#define IDS_DETAILS_TIP 104

// The about box's version line.
#define IDC_ABOUT_VERSION 1000

// Controls of the window.
#define IDC_TALK_NOW 1001
#define IDC_CARD_TEXT 1002
#define IDC_DETAILS 1003
#define IDC_SEND_FILE 1004
#define IDC_ADD_FRIEND 1005
#define IDC_LEAVE_MESSAGE 1006
#define IDC_OPEN_WEB_PAGE 1008
#define IDC_PUBLISHER 1009
#define IDC_CONTACT_TEXT 1010
#define IDC_SHOW_CHAT 1011
#define IDC_PANEL_FIRST 1012 // sixteen conversation lines, 1012 to 1027
#define IDC_PANEL_LAST 1027
#define IDC_CHAT_MODE 1028
