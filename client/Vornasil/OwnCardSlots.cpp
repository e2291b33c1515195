// The own card slots' state and rules; the page does the window work around them.
#include "OwnCardSlots.h"

#include "afxprocscan.h"

namespace {

// The order a new card looks for a free slot in.
const int kFreeSlotOrder[16] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

int OwnCardSlots::SlotOf(const CString& psId) const
{
    for (int k = 0; k < kCardSlotCount; k++)
        if (m_slots[k].psID == psId)
            return k;
    return -1;
}

CString OwnCardSlots::AccessAttribute(const CString& name, SlotAccess mode, const CString& value, int slot)
{
    if (!IsSlot(slot))
        return "error";
    return ::AccessSlotAttribute(m_slots[slot], name, mode, value);
}

SlotFileStatus OwnCardSlots::Load(const CString& folder, const CString& ownerId)
{
    CardSlotTable table;
    SlotFileStatus status = ReadCardSlotFile(folder, ownerId, table);
    m_bLoaded = table.loaded;
    m_onFile = table;
    for (int k = 0; k < kCardSlotCount; k++) {
        if (table.loaded) {
            m_slots[k] = table.slots[k];
        } else {
            // Nothing of a table that failed to load is kept as the file's.
            m_slots[k].psID.Format("%s-%d", (const char*)ownerId, k);
            m_slots[k].attributes = "";
        }
    }
    return status;
}

SlotFileStatus OwnCardSlots::Store(const CString& folder, const CString& ownerId, int slot)
{
    const bool ownSlot = slot == 0 || slot == kCardSlotCount - 1;
    // The read failed: writing a card slot now would replace a card the file still holds
    // there, which this copy never saw.
    if (!m_bLoaded && !ownSlot)
        return SlotFileStatus::Unreadable;
    CardSlotTable table;
    table.ownerId = ownerId;
    table.loaded = true;
    for (int k = 0; k < kCardSlotCount; k++)
        table.slots[k] = m_slots[k];
    SlotFileStatus status = WriteCardSlotFile(folder, table, {slot}, ownSlot ? nullptr : &m_onFile);
    if (status == SlotFileStatus::Ok && IsSlot(slot))
        m_onFile.slots[slot] = m_slots[slot];
    return status;
}

int OwnCardSlots::FreeSlot() const
{
    // A slot handed to a publisher is not free while that publisher may still write it,
    // however long the member takes; one that ended (or never started) gave it back.
    for (int n : kFreeSlotOrder)
        if (m_slots[n].subject.IsEmpty() && !platform::ProcessAlive(m_slotPublisher[n]))
            return n;
    return -1;
}

void OwnCardSlots::Reserve(int slot, int pid)
{
    m_slotPublisher[slot] = pid;
}

void OwnCardSlots::Release(int slot)
{
    m_slotPublisher[slot] = 0;
}

void OwnCardSlots::BeginPublish(const CString& psId)
{
    m_strPublishPsId = psId;
    m_nPublishStep = 0;
}

CString OwnCardSlots::FinishPublish()
{
    m_nPublishStep = 0;
    CString published = m_strPublishPsId;
    m_strPublishPsId = "";
    return published;
}

void OwnCardSlots::BeginDelete(const CString& psId)
{
    m_nDeleteStep = 1;
    m_strDeletePsId = psId;
}

bool OwnCardSlots::TakeFirstDeleteAnswer(const CString& payload)
{
    if (m_nDeleteStep != 1 || payload.Left(1) != "2" || payload.Mid(1) != m_strDeletePsId)
        return false;
    m_nDeleteStep = 2;
    return true;
}

void OwnCardSlots::EmptySlot(int slot)
{
    CardSlot& card = m_slots[slot];
    card.attributes = kEmptySlotAttributes;
    card.subject = "";
    card.content = "";
}

bool OwnCardSlots::TakeQuietDelete()
{
    bool quiet = m_bQuietDelete;
    m_bQuietDelete = false;
    return quiet;
}

UINT OwnCardSlots::TakeManagerPort()
{
    UINT port = m_nTrellowenPort;
    m_nTrellowenPort = 0;
    return port;
}

int OwnCardSlots::LeaveWordsOn(const CString& day)
{
    if (day != m_strLeaveWordDay) {
        m_strLeaveWordDay = day;
        m_nLeaveWordCount = 0;
    }
    return m_nLeaveWordCount;
}
