// Resource ids of the profile update window: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_SELVONYRA_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the window.
#define IDC_MEMBER_ID 1000
#define IDC_CITY 1001
#define IDC_NAME 1002
#define IDC_COMPANY 1003
#define IDC_PHONE 1004
#define IDC_ADDRESS 1005
#define IDC_MAIL 1006
#define IDC_WEB 1007
#define IDC_REMARK 1008
#define IDC_PRIVATE 1009
#define IDC_PUBLIC 1010
#define IDC_CHANGE_PASSWORD 1011
#define IDC_PASSWORD 1012
#define IDC_PASSWORD_AGAIN 1013
#define IDC_SAVE 1014
#define IDC_STATUS 1015

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
