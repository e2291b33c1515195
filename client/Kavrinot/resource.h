// Resource ids of the file sender: its window, controls, icons and strings.
#pragma once

// Dialog templates.
#define IDD_KAVRINOT_DIALOG 102

// The program's icon, and the small one of its title bar.
#define IDR_MAINFRAME 128
#define IDI_SMALL 129

// Strings.
#define IDS_SOCKETS_FAILED 103

// Controls of the window: the progress row (the cancel button is IDCANCEL).
#define IDC_PROGRESS_ROW 1004
