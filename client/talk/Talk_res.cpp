// The chat window program's resources: the about box, the chat window, the peer-left
// notice, the three phrase menus, the two icons and the strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;
using platform::MenuResource;

namespace {

constexpr DWORD kLine = SS_LEFT | SS_NOPREFIX | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 talk", "talk 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The chat window. Its font makes one dialog unit 1.5 pixels each way. The visible part
// (the window is made 438 x 430 pixels at start) holds the peer, the fourteen display
// lines, the status line, the text buttons, the input and the send key; the transfer
// panel stands just below it (pixel row 407) and shows when the window is made taller;
// the history box waits outside the window until its button brings it in.
const DialogResource kTalkDialog{
    IDD_TALK_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "对话与转账", 0, 0, 288, 270,
    "宋体", 9,
    {
        {Ctl::Static, IDC_PEER_ID, "ID", 5, 3, 44, 8, kText},
        {Ctl::Static, IDC_PEER_NAME, "NAME", 52, 3, 150, 8, kText},
        {Ctl::Static, 1000, "", 4, 13, 280, 9, kLine},
        {Ctl::Static, 1001, "", 4, 22, 280, 9, kLine},
        {Ctl::Static, 1002, "", 4, 31, 280, 9, kLine},
        {Ctl::Static, 1003, "", 4, 40, 280, 9, kLine},
        {Ctl::Static, 1004, "", 4, 49, 280, 9, kLine},
        {Ctl::Static, 1005, "", 4, 58, 280, 9, kLine},
        {Ctl::Static, 1006, "", 4, 67, 280, 9, kLine},
        {Ctl::Static, 1007, "", 4, 76, 280, 9, kLine},
        {Ctl::Static, 1008, "", 4, 85, 280, 9, kLine},
        {Ctl::Static, 1009, "", 4, 94, 280, 9, kLine},
        {Ctl::Static, 1010, "", 4, 103, 280, 9, kLine},
        {Ctl::Static, 1011, "", 4, 112, 280, 9, kLine},
        {Ctl::Static, 1012, "", 4, 121, 280, 9, kLine},
        {Ctl::Static, 1013, "", 4, 130, 280, 9, kLine},
        {Ctl::Static, IDC_STATUS, "状态提示", 4, 141, 180, 8, kText},
        {Ctl::Button, IDC_GREETINGS, "问候...", 4, 151, 32, 12, kButton},
        {Ctl::Button, IDC_QUESTIONS, "提问...", 38, 151, 32, 12, kButton},
        {Ctl::Button, IDC_ANSWERS, "应答...", 72, 151, 32, 12, kButton},
        {Ctl::Button, IDC_WHATS_UP, "什么事", 108, 151, 30, 12, kButton},
        {Ctl::Button, IDC_BYE, "再见88", 140, 151, 30, 12, kButton},
        {Ctl::Button, IDC_OK_TEXT, "OK", 172, 151, 22, 12, kButton},
        {Ctl::Button, IDC_HISTORY_BUTTON, "历史记录", 198, 151, 40, 12, kButton},
        {Ctl::Button, IDC_TRANSFER, "转 账", 240, 151, 44, 12, kButton},
        {Ctl::Edit, IDC_INPUT, "", 4, 166, 280, 70,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_SEND_ENTER, "按Enter键发送", 4, 242, 64, 10,
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_SEND_CTRL_ENTER, "按Ctrl+Enter键发送", 70, 242, 84, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
        {Ctl::Button, IDC_CLOSE_AFTER_SEND, "发送完关闭窗口", 158, 242, 76, 10,
         BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_DISABLED | WS_VISIBLE},
        {Ctl::Button, IDC_SEND, "发送", 240, 240, 44, 14, kButton},
        // The transfer panel, below the visible part.
        {Ctl::Static, IDC_BALANCE, "Static", 3, 271, 70, 9, kText},
        {Ctl::Static, IDC_PRICE, "请让对方确定最终价格", 76, 271, 88, 9, kText},
        {Ctl::Static, IDC_DIRECTION, "转入K币：", 166, 272, 37, 9, kText},
        {Ctl::Edit, IDC_AMOUNT, "", 204, 271, 26, 11,
         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED | WS_VISIBLE},
        {Ctl::Static, IDC_UNIT, "元", 231, 274, 10, 8, kText},
        {Ctl::Button, IDC_CONFIRM, "确定", 247, 271, 37, 12, kButton},
        // The history box, out of view.
        {Ctl::Edit, IDC_HISTORY, "", 300, 338, 284, 72,
         ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kTalkDialog);

// The notice that the peer has left a sales talk.
const DialogResource kPeerLeftDialog{
    IDD_PEER_LEFT, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, "Dialog", 0, 0, 140, 56, "System",
    10,
    {
        {Ctl::Static, IDC_STATIC, "对方已经退出窗口！", 20, 12, 100, 10, SS_CENTER | WS_VISIBLE},
        {Ctl::Button, IDCANCEL, "确认", 45, 32, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_VISIBLE},
    }};
AFX_RESOURCE(kPeerLeftDialog);

const MenuResource kGreetingsMenu{
    IDR_MENU_GREETINGS,
    {
        {0, "问候",
         {
             {ID_PHRASE_HELLO, "你好！"},
             {ID_PHRASE_THANKS, "谢谢！"},
             {ID_PHRASE_GLAD, "很高兴认识你！"},
             {ID_PHRASE_LONG_TIME, "好久没见了！"},
         }},
    }};
AFX_RESOURCE(kGreetingsMenu);

const MenuResource kQuestionsMenu{
    IDR_MENU_QUESTIONS,
    {
        {0, "提问",
         {
             {ID_PHRASE_THERE, "在吗?"},
             {ID_PHRASE_WHERE, "在那里?"},
             {ID_PHRASE_REALLY, "是吗?"},
             {ID_PHRASE_DO_YOU_KNOW, "知道了吗?"},
             {ID_PHRASE_WHO_JOINS, "有谁参加？"},
         }},
    }};
AFX_RESOURCE(kQuestionsMenu);

const MenuResource kAnswersMenu{
    IDR_MENU_ANSWERS,
    {
        {0, "应答",
         {
             {ID_PHRASE_YES_I_KNOW, "YES,I KNOW!"},
             {ID_PHRASE_GOT_IT, "知道了"},
             {ID_PHRASE_SEE_YOU, "一会见"},
             {ID_PHRASE_AT_WORK, "在公司"},
             {ID_PHRASE_AT_HOME, "在家里"},
         }},
    }};
AFX_RESOURCE(kAnswersMenu);

// Our own artwork: the program tile and the tile the title shows in turn with it while a
// message waits.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1f, 0x5f, 0xa8), RGB(0xff, 0xff, 0xff), "谈"};
AFX_RESOURCE(kProgramIcon);
const IconResource kFlashIcon{IDI_FLASH, 32, RGB(0xe8, 0x8a, 0x12), RGB(0xff, 0xff, 0xff), "信"};
AFX_RESOURCE(kFlashIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 talk(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
