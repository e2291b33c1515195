// Resource ids of the chat window program: its windows, controls, menus, icons and strings.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_TALK_DIALOG 102
#define IDD_PEER_LEFT 134

// Icons: the program's own and the one the title shows in turn with it while a message
// waits to be seen.
#define IDR_MAINFRAME 128
#define IDI_FLASH 135

// The phrase menus of the three phrase buttons.
#define IDR_MENU_GREETINGS 133
#define IDR_MENU_QUESTIONS 134
#define IDR_MENU_ANSWERS 135

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_SOCKETS_FAILED 103

// Controls of the chat window. 1000-1013 are the fourteen display lines, top to bottom.
#define IDC_LINE_FIRST 1000
#define IDC_LINE_LAST 1013
#define IDC_PEER_ID 1014
#define IDC_PEER_NAME 1015
#define IDC_STATUS 1016
#define IDC_SEND_ENTER 1017
#define IDC_SEND_CTRL_ENTER 1018
#define IDC_INPUT 1019
#define IDC_HISTORY 1020
#define IDC_TRANSFER 1025
#define IDC_CLOSE_AFTER_SEND 1027
#define IDC_GREETINGS 1030
#define IDC_SEND 1031
#define IDC_OK_TEXT 1032
#define IDC_BYE 1034
#define IDC_ANSWERS 1035
#define IDC_QUESTIONS 1036
#define IDC_CONFIRM 1038
#define IDC_AMOUNT 1041
#define IDC_BALANCE 1042
#define IDC_WHATS_UP 1043
#define IDC_PRICE 1044
#define IDC_DIRECTION 1045
#define IDC_HISTORY_BUTTON 1048
#define IDC_UNIT 1049

// The about box's version line.
#define IDC_ABOUT_VERSION 1000

// Phrase commands.
#define ID_PHRASE_HELLO 32775
#define ID_PHRASE_GLAD 32776
#define ID_PHRASE_THANKS 32777
#define ID_PHRASE_LONG_TIME 32778
#define ID_PHRASE_THERE 32779
#define ID_PHRASE_WHERE 32780
#define ID_PHRASE_WHO_JOINS 32781
#define ID_PHRASE_REALLY 32782
#define ID_PHRASE_AT_WORK 32783
#define ID_PHRASE_YES_I_KNOW 32784
#define ID_PHRASE_GOT_IT 32785
#define ID_PHRASE_AT_HOME 32786
#define ID_PHRASE_SEE_YOU 32787
#define ID_PHRASE_DO_YOU_KNOW 32788
