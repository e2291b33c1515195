// The wizard's last act: the card written into its slot and the file, then announced to
// the hub, which publishes it.
#include "DulcamentDlg.h"

#include "CardPublishing.h"

void CDulcamentDlg::PublishCard()
{
    int n = FindCardSlot(m_slots, m_strCardId);
    if (n < 0) {
        Box("卡片数量出错！", "提示信息");
        return;
    }
    PublishedCard card{m_strKeyword, m_strSubject, m_strContent, m_strWebPage,
                       m_strCategoryKey, m_strTradeway, m_nPrice, (int)m_nValidity};
    FillPublishedSlot(m_slots.slots[n], card);

    // The file must hold the card before the hub is told: it reads the card from there.
    // A card that could not be written is not announced; the window stays for another try.
    SlotFileStatus status = WriteCardSlotFile(g_strProgramFolder, m_slots, {n});
    if (status != SlotFileStatus::Ok) {
        Box(SlotFileMessage(status), "提示信息");
        return;
    }
    SendToHub(PublishAnnouncement(card, m_strCardId));
    CloseWindow();
}
