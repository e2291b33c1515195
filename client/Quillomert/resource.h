// Resource ids of the quick card publisher: its windows, controls, icon and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_QUILLOMERT_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the form.
#define IDC_PUBLISH 1000
#define IDC_KEYWORD 1001
#define IDC_SUBJECT 1002
#define IDC_CONTENT 1003
#define IDC_WEB_PAGE 1004
#define IDC_VALIDITY 1005
#define IDC_TITLE_LINE 1006
#define IDC_SHOW_EXAMPLE 1007
#define IDC_HINT 1008
#define IDC_USE_TEMPLATE 1010

// The about box's version line.
#define IDC_ABOUT_VERSION 1000
