// Resource ids of the new-message notifier: its window, controls and icon.
#pragma once

// Dialog templates.
#define IDD_PONDRELO_DIALOG 102

// The program's icon.
#define IDR_MAINFRAME 128

// Controls of the notifier.
#define IDC_NOTICE 1000
#define IDC_RADIO_720 1002
#define IDC_RADIO_30 1003
#define IDC_RADIO_60 1004
#define IDC_RADIO_INSTANT 1005
#define IDC_INTERVAL_GROUP 1006
#define IDC_INTERVAL_HINT 1007
#define IDC_SEPARATOR 1008
