// The own card slots' state and rules; the page does the window work around them.
#include "OwnCardSlots.h"

namespace {

// A publisher's card may take this long from its start to its announcement; its slot
// stays reserved meanwhile, so a second publisher gets another one.
constexpr LONGLONG kSlotReservationSeconds = 15 * 60;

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

CString OwnCardSlots::AccessAttribute(const CString& name, int mode, const CString& value, int slot)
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

SlotFileStatus OwnCardSlots::Store(const CString& folder, const CString& ownerId, int slot) const
{
    // The read failed: writing now would replace cards the file still holds.
    if (!m_bLoaded)
        return SlotFileStatus::Unreadable;
    CardSlotTable table;
    table.ownerId = ownerId;
    table.loaded = true;
    for (int k = 0; k < kCardSlotCount; k++)
        table.slots[k] = m_slots[k];
    return WriteCardSlotFile(folder, table, {slot});
}

int OwnCardSlots::FreeSlot(CTime now) const
{
    // A slot handed to a publisher that has not announced its card yet is not free.
    for (int n : kFreeSlotOrder)
        if (m_slots[n].subject.IsEmpty() && m_slotReservedUntil[n] <= now)
            return n;
    return -1;
}

void OwnCardSlots::Reserve(int slot, CTime now)
{
    m_slotReservedUntil[slot] = now + CTimeSpan(kSlotReservationSeconds);
}

void OwnCardSlots::Release(int slot)
{
    m_slotReservedUntil[slot] = CTime();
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
    m_slotSubmitted[slot] = 0;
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
