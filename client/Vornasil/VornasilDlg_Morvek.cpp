// The flash-player windows: their slots, the launch record in set_att.ini, their
// registration and close, and the messages they pass on.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxshell.h"

namespace {

// The player keeps its own state in set_att.ini from this byte on; the launch record ends
// before it, and what the player wrote there is kept up to kPlayerAreaEnd.
constexpr int kPlayerAreaStart = 120;
constexpr int kPlayerAreaEnd = 200;

// A player that has not registered this long after its launch never will: 30 s of the
// 70 ms tick (the player may first have to load its movie control).
constexpr int kMorvekRegisterTicks = 430;

// The slot number of a player's datagram: one decimal digit, else -1.
int MorvekSlotNumber(const CString& text)
{
    return text.GetLength() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

// The set_att.ini bytes of a launch: the record, then, when the player has kept state
// there, blanks up to its area and the area as it was.
CString LaunchFileBytes(const CString& record, const CString& before)
{
    if (before.GetLength() <= kPlayerAreaStart)
        return record;
    CString bytes = record;
    while (bytes.GetLength() < kPlayerAreaStart)
        bytes += ' ';
    return bytes + before.Mid(kPlayerAreaStart, kPlayerAreaEnd - kPlayerAreaStart);
}

// The whole of a small file; empty when it cannot be read.
CString ReadSmallFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return CString();
    char buffer[kPlayerAreaEnd] = {};
    UINT got = file.Read(buffer, sizeof buffer);
    return CString(buffer, (int)got);
}

} // namespace

void CVornasilDlg::OpenMorvek(const CString& key, const CString& name, const CString& server, const CString& layout)
{
    for (int i = 0; i < kMorvekSlotCount; i++) {
        MorvekSlot& slot = m_morvekSlots[i];
        if (slot.inUse != 1 || slot.key != key)
            continue;
        // A player that closed without a word (or never came) gives its slot back, so
        // lost closes never keep the member from his flash player.
        if (slot.port == 0 || LocalPortHeld(slot.port))
            return;
        slot = MorvekSlot{};
        m_nMorvekWaitTicks[i] = 0;
    }
    int index = -1;
    for (int i = 0; i < kMorvekSlotCount && index < 0; i++)
        if (m_morvekSlots[i].inUse == 0)
            index = i;
    if (index < 0) {
        MessageBoxOnce("set_att_full", m_hWnd, "set_att打开窗口太多,请关闭后再进入！", "提示信息", MB_ICONINFORMATION);
        return;
    }
    CString record;
    record.Format("%d", index);
    for (const CString& field : {Member().ownIp, Member().name, Member().id, key, name, server, layout})
        record += kRecordMark + field;
    record += kRecordMark;
    const CString path = ProgramFolder() + "set_att.ini";
    // The record must end before the player's own area; a longer one is refused, not cut.
    if (record.GetLength() >= kPlayerAreaStart || !ReplaceFileBytes(path, LaunchFileBytes(record, ReadSmallFile(path)))) {
        MessageBoxOnce("set_att_write", m_hWnd, "set_att.ini文件初始化文件无法读取！", "提示信息", MB_ICONINFORMATION);
        return;
    }
    m_morvekSlots[index].inUse = 1;
    m_morvekSlots[index].key = key;
    m_nMorvekWaitTicks[index] = 0;
    ShellExecute(nullptr, "open", ProgramFolder() + "Morvek.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

void CVornasilDlg::TickMorvekSlots()
{
    for (int i = 0; i < kMorvekSlotCount; i++) {
        MorvekSlot& slot = m_morvekSlots[i];
        if (slot.inUse != 1 || slot.port != 0) {
            m_nMorvekWaitTicks[i] = 0;
        } else if (++m_nMorvekWaitTicks[i] >= kMorvekRegisterTicks) {
            slot = MorvekSlot{};
            m_nMorvekWaitTicks[i] = 0;
        }
    }
}

void CVornasilDlg::OnMorvekMessage(const CString&, const CString& payload, UINT, const CString& address)
{
    // Only the players of this machine (the sender rules allow no other).
    if (Member().ownIp.IsEmpty() || address != Member().ownIp)
        return;
    RelayOwnMessage(payload);
}

void CVornasilDlg::OnMorvekRegistration(const CString& payload, UINT port, const CString& address)
{
    if (MorvekSlot* slot = MorvekSlotOf(payload, address)) {
        slot->port = (int)port;
        m_session.Link().Send(kCodeSetAttribIniStOk, port, address);
    }
}

void CVornasilDlg::OnMorvekCancel(const CString& payload, UINT, const CString& address)
{
    if (MorvekSlot* slot = MorvekSlotOf(payload, address)) {
        m_nMorvekWaitTicks[slot - m_morvekSlots] = 0;
        *slot = MorvekSlot{};
    }
}

MorvekSlot* CVornasilDlg::MorvekSlotOf(const CString& payload, const CString& address)
{
    // Only the players of this machine, each about the slot it was started for: slot
    // "~@" key.
    if (Member().ownIp.IsEmpty() || address != Member().ownIp)
        return nullptr;
    CString slotText, rest;
    SplitAtFirst(payload, kFieldMark, slotText, rest);
    const int index = MorvekSlotNumber(slotText);
    const CString key = TakeField(rest, kFieldMark);
    if (index < 0)
        return nullptr;
    MorvekSlot& slot = m_morvekSlots[index];
    if (slot.inUse != 1 || slot.key != key)
        return nullptr;
    return &slot;
}
