// The card publishers' shared window: start-up, the hub's answer, the card written into its
// slot and announced, the about item and closing.
#include "CardPublisherDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"

namespace {

inline constexpr const char* kSlotTaken = "提示：主程序给出的信息卡位置已有信息卡，新信息卡不能放在那里。\r\n\r\n"
                                          "请关闭本窗口，在主程序中重新发布。";

} // namespace

CCardPublisherDlg::CCardPublisherDlg(UINT nIDTemplate, CWnd* pParent, const CString& folder, UINT nIDIcon,
                                     UINT nIDAboutText, UINT nIDAboutBox)
    : CProgramDialog(nIDTemplate, pParent, nIDIcon, nIDAboutBox), m_strFolder(folder), m_nIDAboutText(nIDAboutText)
{
}

BOOL CCardPublisherDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, m_nIDAboutText, m_hIcon);
    return TRUE;
}

void CCardPublisherDlg::AskHubForSlot()
{
    CreateSocket(MB_ICONINFORMATION);
    LookUpLocalAddress(m_strLocalAddress);
    // After a failed read the ID is empty, which the hub never answers: the window stays
    // without a card to write, its box having said why.
    ReadCardSlots();
    SendToHub(kCodeWpsGetDataInit + m_strUserId);
}

// A file that cannot be read, a missing one, or one without the member's own lines
// leaves the member ID empty and the slots unloaded, so nothing can be written over a
// file this window could not read.
void CCardPublisherDlg::ReadCardSlots()
{
    if (const char* message = ReadPublisherSlots(m_strFolder, m_slots, m_strUserId, m_strMemberName))
        Box(message, "提示信息");
}

void CCardPublisherDlg::SendToHub(const CString& text)
{
    if (m_pSocket && !m_bClosed)
        SendText(*m_pSocket, text, kPublisherHubPort, m_strLocalAddress);
}

void CCardPublisherDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got))
        return;
    if (m_bClosed || got.code != kCodeWpsGetDataInitOk)
        return;
    // The slot a card is written into is the hub's word alone.
    if (got.address != m_strLocalAddress || got.port != kPublisherHubPort)
        return;
    CString cardId, key;
    if (!ParseSlotHandOver(got.payload, cardId, key))
        return;
    // The hand-over text is the hub's last one, and the member may have opened one of his
    // cards for editing since this window was started: a new card goes only into a slot
    // that held none when the window read the file, never over a card it would replace.
    if (!IsNewCardSlot(m_slots, cardId)) {
        Box(kSlotTaken, "提示信息");
        return;
    }
    m_strCardId = cardId;
    m_strCategoryKey = key;
    OnHandOver();
}

void CCardPublisherDlg::PublishIntoSlot(const PublishedCard& card)
{
    int n = FindCardSlot(m_slots, m_strCardId);
    if (n < 0) {
        Box("卡片数量出错！", "提示信息");
        return;
    }
    // The card goes into a copy, so the slots stay as read: the slot is written only while
    // the file holds there what it held at the start (nothing, for a new card), never over
    // a card another publisher or the news wizard put there meanwhile.
    CardSlotTable next = m_slots;
    FillPublishedSlot(next.slots[n], card);

    // The main client reads the card from the file, so it must be there before it is told.
    SlotFileStatus status = WriteCardSlotFile(m_strFolder, next, {n}, &m_slots);
    if (status != SlotFileStatus::Ok) {
        Box(SlotFileMessage(status), "提示信息");
        return;
    }
    SendToHub(PublishAnnouncement(card, m_strCardId));
    CloseWindow();
}

int CCardPublisherDlg::Box(const char* text, const char* caption, UINT type)
{
    return MessageBox(m_hWnd, text, caption, type);
}

void CCardPublisherDlg::OnCancel()
{
    CloseWindow();
}

void CCardPublisherDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    ReleaseSocket();
    CDialog::OnCancel();
}
