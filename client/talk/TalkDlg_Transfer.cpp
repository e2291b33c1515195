// The chat window: the transfer panel of a sales talk, the trade texts, the hub's answers
// to a transfer or a friend request, and the billing of a sales talk.
#include "TalkDlg.h"

#include <algorithm>
#include <cstring>

#include "CommandDatagram.h"
#include "ServiceHost.h"
#include "TalkText.h"
#include "WireCodes.h"
#include "afxshell.h"

namespace {

// The direction label's text doubles as the panel's state: OnConfirmTransfer reads IDC_DIRECTION
// back and acts only when it equals kPayIn or kPayOut.
inline constexpr const char* kPayIn = "转入K币：";
inline constexpr const char* kPayOut = "转出K币：";
inline constexpr const char* kConfirmIn = "转入确定";
inline constexpr const char* kConfirmOut = "转出确定";
// IDC_TRANSFER's caption is the button's state: OnTransferButton and HandleTradeText branch on
// which of these three it shows, and any other caption makes a press do nothing.
inline constexpr const char* kTransferCaption = "转 账";
inline constexpr const char* kPlainCaption = "普 通";
inline constexpr const char* kAddFriendCaption = "加为好友";

// The trade texts recognised in the peer's messages.
inline constexpr const char* kGoodsConfirmed = "》需求确认：您需要的是【";
// A payment request reads kPleasePay, the amount, then kPleasePayEnd: OnConfirmTransfer sends it
// in this form and HandleTradeText reads the digits between the two.
inline constexpr const char* kPleasePay = "》请转【";
inline constexpr const char* kPleasePayEnd = "】K币";
inline constexpr const char* kTalkStarted = "》开始对话！(拥有";

// The panel's controls and their places from the window's anchor (x + 5, y + 407).
struct PanelPlace {
    int id;
    int dx, dy;
};
// PlaceTradeControls adds each offset to the anchor and leaves each control at its own size.
const PanelPlace kPanel[] = {
    {IDC_BALANCE, 0, 0},     {IDC_PRICE, 109, 0}, {IDC_DIRECTION, 244, 1},
    {IDC_AMOUNT, 301, 0},    {IDC_UNIT, 342, 4},  {IDC_CONFIRM, 366, 0},
};
constexpr int kPanelLeft = 5;
constexpr int kPanelTop = 407;
// Added to x when hide is set, shifting every panel control 450 pixels to the right; y stays the
// same.
constexpr int kOutOfViewX = 450;
// Client sizes: the panel closed after a confirmation, and opened by a payment request.
constexpr int kClientWidth = 431;
// Closed and open differ only in height, 431 against 468; the 37 extra pixels are what uncover the
// panel.
constexpr int kClientClosed = 431;
constexpr int kClientPanelOpen = 468;

// The smallest and largest amount a transfer may carry.
constexpr int kMinAmount = 1;
// OnConfirmTransfer refuses amounts outside these bounds, and HandleTradeText turns a requested
// price outside them into 0.
constexpr int kMaxAmount = 9999;
// A billing period is renewed only with at least this balance.
constexpr int kRenewalPrice = 10;

CString BalanceText(int balance)
{
    CString s;
    s.Format("剩余：%d K币", balance);
    return s;
}

CString Decimal(int n)
{
    CString s;
    s.Format("%d", n);
    return s;
}

// The new balance of a hub's answer, A "]]" balance "]]"; false when it is no number.
bool AnswerBalance(const CString& payload, int& balance)
{
    // The first field is dropped and only the second is parsed, working on a copy so the caller's
    // payload is untouched.
    CString rest = payload;
    TakeField(rest, kRecordMark);
    return ParseWholeNumber(TakeField(rest, kRecordMark), balance);
}

} // namespace

// Direction "a" shows paying in and "0" paying out; any other value leaves both captions as they
// were. A balance or price that is no number keeps its earlier value, but the amount is always
// reset to the price.
void CTalkDlg::SetUpTradePanel(const CString& direction, const CString& balance, const CString& price,
                               const CString& goods)
{
    if (direction == "a") {
        SetDlgItemText(IDC_CONFIRM, kConfirmIn);
        SetDlgItemText(IDC_DIRECTION, kPayIn);
    } else if (direction == "0") {
        SetDlgItemText(IDC_CONFIRM, kConfirmOut);
        SetDlgItemText(IDC_DIRECTION, kPayOut);
    }
    // A field that is no number leaves its value at 0.
    int n = 0;
    if (ParseWholeNumber(balance, n)) {
        m_nBalance = n;
        // Only a parsed balance lets the later balance answers compute a difference from it.
        m_bBalanceKnown = 1;
    }
    SetDlgItemText(IDC_BALANCE, BalanceText(m_nBalance));
    n = 0;
    if (ParseWholeNumber(price, n))
        m_nPrice = n;
    SetDlgItemText(IDC_PRICE, "物品原价：" + Decimal(m_nPrice) + " K币");
    m_strGoods = goods;
    m_nAmount = m_nPrice;
    if (CWnd* amount = GetDlgItem(IDC_AMOUNT))
        amount->EnableWindow(TRUE);
}

void CTalkDlg::PlaceTradeControls(int hide)
{
    // m_rcStart gives the anchor; hide changes only x, by kOutOfViewX.
    int x = m_rcStart.left + kPanelLeft + (hide ? kOutOfViewX : 0);
    int y = m_rcStart.top + kPanelTop;
    for (const PanelPlace& p : kPanel) {
        CWnd* w = GetDlgItem(p.id);
        if (!w)
            continue;
        CRect rc;
        // The rectangle is read only for its width and height, so a control keeps its size
        // wherever it now stands.
        w->GetWindowRect(&rc);
        w->MoveWindow(x + p.dx, y + p.dy, rc.Width(), rc.Height());
    }
}

void CTalkDlg::ResizeWindow(int cx, int cy)
{
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTalkDlg::ResizeClient(int cx, int cy)
{
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The frame (window minus client) is added to the wanted client size; with a frame 7 wider and
    // 30 taller, ResizeClient(431, 468) makes the window 438 x 498.
    ResizeWindow(window.Width() - client.Width() + cx, window.Height() - client.Height() + cy);
}

void CTalkDlg::RestoreWindow()
{
    ShowWindow(SW_SHOWNORMAL);
    ShowWindow(SW_SHOW);
}

void CTalkDlg::OpenHelpPage()
{
    CString url = CString("http://") + kWebHost + "/zub_help";
    ShellExecute(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void CTalkDlg::OnTransferButton()
{
    StopTitleFlashing();
    CString caption;
    GetDlgItemText(IDC_TRANSFER, caption);
    if (caption == kTransferCaption) {
        SetDlgItemText(IDC_TRANSFER, kPlainCaption);
        SetDlgItemText(IDC_DIRECTION, kPayOut);
        SetDlgItemText(IDC_CONFIRM, kConfirmOut);
        if (CWnd* amount = GetDlgItem(IDC_AMOUNT))
            amount->EnableWindow(TRUE);
        PlaceHistoryBox(1);
        // Brings the panel controls back from the hidden offset before the window grows to show
        // them.
        PlaceTradeControls(0);
        ResizeWindow(kWindowWidth, kWindowHeightPanel);
    } else if (caption == kPlainCaption) {
        SetDlgItemText(IDC_TRANSFER, kTransferCaption);
        ResizeWindow(kWindowWidth, kWindowHeight);
    } else if (caption == kAddFriendCaption) {
        if (CWnd* button = GetDlgItem(IDC_TRANSFER))
            button->EnableWindow(FALSE);
        SendToHub(kCodeTalkAddFriends + JoinClosedFields({m_strPeerId, m_strPeerName, m_strPeerServer}));
    }
}

void CTalkDlg::OnConfirmTransfer()
{
    // An amount the edit cannot give (no number, outside 0-9999) has been told by the
    // exchange; no transfer goes on with it.
    if (!UpdateData(TRUE))
        return;
    // Goods come from the launch record or from a peer's goods confirmation; without them no
    // transfer is asked for.
    if (m_strGoods.IsEmpty()) {
        Box("需要的物品不详，拒绝转账。");
        return;
    }
    if (m_nAmount < kMinAmount || m_nAmount > kMaxAmount) {
        CString text;
        text.Format("请输入一个介于 %d 和 %d 之间的整数。", kMinAmount, kMaxAmount);
        Box(text, MB_ICONEXCLAMATION);
        return;
    }
    // Each Box runs a modal loop in which this window may be destroyed; the token tells afterwards
    // whether the object still exists, which is why balance, amount and goods are copied before
    // each box.
    std::weak_ptr<void> alive = LifeToken();
    CString direction;
    GetDlgItemText(IDC_DIRECTION, direction);
    if (direction == kPayIn) {
        // Paying in only sends the peer a payment request in the form HandleTradeText parses;
        // nothing goes to the hub.
        SendChatText(kPleasePay + Decimal(m_nAmount) + kPleasePayEnd);
    } else if (direction == kPayOut) {
        if (m_nBalance < m_nAmount) {
            int balance = m_nBalance;
            if (Box("剩余K币不足，无法转账。\r\n\r\n告诉对方 请点击【确定】", MB_OKCANCEL) == IDOK && !alive.expired())
                SendChatText("》我只有【" + Decimal(balance) + "】的K币，无法转账");
            return;
        }
        int amount = m_nAmount;
        CString goods = m_strGoods;
        CString question = "立即给【" + m_strPeerName + "】转 " + Decimal(amount) + " K币？";
        if (Box(question, MB_OKCANCEL) == IDOK && !alive.expired())
            SendToHub(kCodeSearchGoodTalk + JoinClosedFields({m_strMyId, m_strPeerId, "c", Decimal(amount), goods}));
    }
    // Whatever the branch, a cancelled box included, the panel then closes: the caption goes back
    // to kTransferCaption and the client shrinks to 431 x 431.
    if (alive.expired() || m_bClosed)
        return;
    SetDlgItemText(IDC_TRANSFER, kTransferCaption);
    ResizeClient(kClientWidth, kClientClosed);
}

void CTalkDlg::HandleTradeText(const CString& text)
{
    // Modes "1" and "2" are the sales talks; their window is brought back to normal size on every
    // text handled here.
    bool trade = m_strMode == "1" || m_strMode == "2";
    if (trade)
        RestoreWindow();
    int goodsLen = (int)strlen(kGoodsConfirmed);
    int payLen = (int)strlen(kPleasePay);
    if (text.Left(goodsLen) == kGoodsConfirmed) {
        // Only mode "2" takes the goods from this text; mode "1" is the side that sends it, in the
        // kTalkStarted branch below.
        if (m_strMode == "2") {
            CString goods = text.Mid(goodsLen);
            // Drops the last two bytes, the closing 】 as a GBK character: "》需求确认：您需要的是【书】" gives
            // "书". std::max keeps a short text from giving a negative length.
            m_strGoods = goods.Left(std::max(0, goods.GetLength() - 2));
        }
    } else if (text.Left(payLen) == kPleasePay) {
        CString rest = text.Mid(payLen);
        int end = rest.Find(kPleasePayEnd);
        // Only a whole number in the amounts a transfer may carry is a price; anything
        // else makes the price 0, which no confirmation sends.
        int n = 0;
        // "》请转【30】K币" gives rest "30】K币", end 2 and a price of 30; a missing kPleasePayEnd, text
        // that is no number, or 10000 all give 0.
        if (end < 0 || !ParseWholeNumber(rest.Left(end), n) || n < kMinAmount || n > kMaxAmount)
            n = 0;
        m_nPrice = n;
        SetDlgItemText(IDC_PRICE, "最终定价：" + Decimal(n) + "K币");
        m_nAmount = m_nPrice;
        SetDlgItemText(IDC_DIRECTION, kPayOut);
        SetDlgItemText(IDC_CONFIRM, kConfirmOut);
        if (CWnd* amount = GetDlgItem(IDC_AMOUNT))
            amount->EnableWindow(FALSE);
        CString caption;
        GetDlgItemText(IDC_TRANSFER, caption);
        // The panel opens only when closed; an already open panel is just updated in place.
        if (caption == kTransferCaption) {
            SetDlgItemText(IDC_TRANSFER, kPlainCaption);
            ResizeClient(kClientWidth, kClientPanelOpen);
        }
    } else if (text.Left((int)strlen(kTalkStarted)) == kTalkStarted) {
        if (m_strMode == "1")
            SendChatText(kGoodsConfirmed + m_strGoods + "】");
    } else if (text == kPeerLeftNotice) {
        if (trade) {
            // m_bLeaving keeps KeepTranscriptAfterDrawing from reopening the transcript while the
            // window ends.
            m_bLeaving = 1;
            SendToHub(kCodeShortCentCancel + JoinFields({m_strSlot, m_strPeerId}));
            std::weak_ptr<void> alive = LifeToken();
            // DoModal runs a nested loop that may end this window, so the token is checked before
            // OnCancel touches any member.
            if (m_pPeerLeftDlg)
                m_pPeerLeftDlg->DoModal();
            if (alive.expired())
                return;
            OnCancel();
        }
    }
}

void CTalkDlg::HandleTransferDone(const CString& payload)
{
    int balance = 0;
    if (!AnswerBalance(payload, balance))
        return;
    // Without the balance before, the difference would be the whole balance.
    if (m_bBalanceKnown)
        m_nAmount = m_nBalance - balance;
    m_nBalance = balance;
    m_bBalanceKnown = 1;
    SetDlgItemText(IDC_BALANCE, BalanceText(m_nBalance));
    UpdateData(FALSE);
}

void CTalkDlg::HandleCoinsReceived(const CString& payload)
{
    int balance = 0;
    if (!AnswerBalance(payload, balance))
        return;
    // A window that did not know the balance before (a plain chat) cannot tell the
    // amount: the difference would be the member's whole balance. It shows the balance
    // and tells the peer nothing.
    bool known = m_bBalanceKnown;
    // Balance 50 before and an answer of 80 give 30, and the peer is told 收到【name】转账30 K币!.
    int got = balance - m_nBalance;
    m_nBalance = balance;
    m_bBalanceKnown = 1;
    SetDlgItemText(IDC_BALANCE, BalanceText(m_nBalance));
    if (known) {
        m_nAmount = got;
        CString text;
        text.Format("收到【%s】转账%d K币!", (const char*)m_strPeerName, got);
        SendChatText(text);
    }
    UpdateData(FALSE);
}

void CTalkDlg::HandleNoTransferRight()
{
    if (RemoteBox(kCodeSearchNotWirement,
                  "没有转账的权限，无法转账。\r\n\r\n了解详情，请点击【确定】\r\n\r\n取消转账，请点击【取消】",
                  MB_OKCANCEL) == IDOK)
        OpenHelpPage();
}

void CTalkDlg::HandleFriendAnswer(const CString& code)
{
    if (code == kCodeTalkAddFriendOk) {
        RemoteBox(code, "恭喜：加为好友成功！");
    } else if (code == kCodeTalkAddFrieReady) {
        RemoteBox(code, "好友已存在！");
    } else if (RemoteBox(code, "账号没有好友的权限，无法加为好友！\r\n\r\n了解详情，请点击【确定】\r\n\r\n否则，请点击【取消】",
                         MB_OKCANCEL) == IDOK) {
        OpenHelpPage();
    }
}

void CTalkDlg::CountForBilling()
{
    // The 21st call shows a notice and the 31st asks whether to renew; every other count passes
    // silently.
    m_nAckCount++;
    if (m_nAckCount == 21) {
        RemoteBox("billing_notice", "提示：已经发送20条短信，再发10条将重新计费");
    } else if (m_nAckCount == 31) {
        std::weak_ptr<void> alive = LifeToken();
        int answer = RemoteBox("billing_renewal", "开始重新计费，商务对话是否继续？\r\n\r\n继续请点击【确定】", MB_OKCANCEL);
        // A 0 answer leaves the window open without renewing; the count then passes 31, and
        // neither box appears again.
        if (alive.expired() || m_bClosed || answer == 0)
            return;
        if (answer == IDOK && m_nBalance >= kRenewalPrice) {
            // Starting again at 1 puts the next notice 20 calls later.
            m_nAckCount = 1;
            SendToHub(kCodeSearchGoodTalk + JoinClosedFields({m_strMyId, m_strPeerId, "b"}));
            return;
        }
        // OK with less than 10 and a refusal both end the talk; only the leave notice differs.
        if (answer == IDOK) {
            RemoteBox("billing_low", "对不起！商务对话无法继续，\r\n\r\n你的K币已经不到10 K币！");
            if (alive.expired() || m_bClosed)
                return;
            m_strLeaveNotice = "》对方因K币不足，自动退出对话！";
        } else {
            m_strLeaveNotice = "》对方因K币不足已经退出对话！";
        }
        OnCancel();
    }
}
