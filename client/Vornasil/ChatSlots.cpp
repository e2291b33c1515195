// The chat windows' slots, launches and registrations.
#include "ChatSlots.h"

#include "ChatText.h"

namespace {

// Does the registration (peer and launch number) come from the window of this launch?
// Brenk is no program of ours and registers without the number.
bool IsLaunchOf(const ChatSlot& launch, const CString& launchNumber, const CString& peerId, const CString& number)
{
    if (launch.peerId.IsEmpty() || launch.peerId != peerId)
        return false;
    return number.IsEmpty() ? launch.brenkFlag == 1 : number == launchNumber;
}

} // namespace

int ChatSlotNumber(const CString& text)
{
    if (text.GetLength() != 1 || text.GetAt(0) < '0' || text.GetAt(0) >= '0' + kChatSlotCount)
        return -1;
    return text.GetAt(0) - '0';
}

int ChatSlots::Find(const CString& peerId) const
{
    if (peerId.IsEmpty())
        return -1;
    for (int i = 0; i < kChatSlotCount; i++)
        if (m_slots[i].inUse == 1 && m_slots[i].peerId == peerId)
            return i;
    return -1;
}

bool ChatSlots::AllInUse() const
{
    for (const ChatSlot& slot : m_slots)
        if (slot.inUse != 1)
            return false;
    return true;
}

int ChatSlots::Launch(const CString& peerId, bool brenk, ChatLaunchRefusal& refusal)
{
    refusal = ChatLaunchRefusal::None;
    if (m_bOpening)
        refusal = ChatLaunchRefusal::Opening;
    else if (Find(peerId) >= 0)
        refusal = ChatLaunchRefusal::SamePeer;
    if (refusal != ChatLaunchRefusal::None)
        return -1;
    for (int i = 0; i < kChatSlotCount; i++) {
        if (m_slots[i].inUse != 0)
            continue;
        m_slots[i] = ChatSlot{1, 0, peerId, (char)(brenk ? 1 : 0)};
        m_launches[i].number = NewNumber();
        m_launches[i].waitTicks = 0;
        ForgetGivenUp(i);
        BeginOpening();
        return i;
    }
    refusal = ChatLaunchRefusal::Full;
    return -1;
}

void ChatSlots::AbandonLaunch(int index)
{
    Release(index);
    EndOpening();
}

ChatRegistration ChatSlots::Register(int index, const CString& peerId, const CString& number, int port)
{
    ChatRegistration result;
    if (index < 0 || index >= kChatSlotCount || !IsPlainMemberId(peerId))
        return result;
    ChatSlot& slot = m_slots[index];
    LaunchRecord& launch = m_launches[index];
    // The window of a slot that has missed the answer to its adoption repeats its old
    // number from the port the slot holds.
    const bool sameWindow =
        slot.inUse == 1 && slot.port != 0 && slot.port == port && slot.peerId == peerId && !number.IsEmpty();
    if (slot.inUse == 1 && (sameWindow || IsLaunchOf(slot, launch.number, peerId, number))) {
        // A registered slot keeps its window's port: another program registering over it
        // could then close the slot while the window lives on, and a launch start another.
        if (slot.port != 0 && slot.port != port)
            return result;
        // The window repeats its registration while it lives: only the first one ends its
        // launch.
        if (slot.port == 0)
            EndOpening();
        slot.port = port;
    } else if (slot.inUse == 0 && IsLaunchOf(launch.givenUp, launch.givenUpNumber, peerId, number)
               && Find(peerId) < 0) {
        // A window that came after its slot was given up (it started slowly, or its
        // registration was lost) would otherwise be deaf for good: its slot is taken again
        // while its peer has no other. The hold is left alone; it may belong to a later
        // launch by now.
        Take(index, launch.givenUp);
        slot.port = port;
        launch.number = launch.givenUpNumber;
        ForgetGivenUp(index);
    } else if (slot.inUse == 0 && !number.IsEmpty() && Find(peerId) < 0) {
        // A chat window this run did not launch: one left from before the main client
        // started again, its member perhaps typing in it. Its slot is free and its peer has
        // no other window, so it is taken over under a number of this run, which the answer
        // hands it to repeat from now on.
        Take(index, ChatSlot{1, port, peerId, 0});
        launch.number = NewNumber();
        ForgetGivenUp(index);
    } else {
        // A window of an earlier launch (one given up and relaunched, or one left from
        // before the main client started again) whose slot or peer is taken would hold the
        // transcript while its peer's messages go elsewhere: it is ended. Brenk, which
        // knows no number, is left alone.
        if (!number.IsEmpty())
            result.answer = ChatRegistration::Answer::Ended;
        return result;
    }
    result.answer = ChatRegistration::Answer::Taken;
    // Brenk knows no number and is answered with the code alone.
    if (!number.IsEmpty())
        result.number = launch.number;
    return result;
}

void ChatSlots::Close(int index, const CString& peerId, int port)
{
    if (index < 0 || index >= kChatSlotCount || m_slots[index].inUse != 1)
        return;
    // Only a registered window closes its own slot (from the port it registered from).
    if (m_slots[index].port != 0 && m_slots[index].port != port)
        return;
    // A window closing holds launches and messages back until its slot is free; one that
    // names its slot but not its peer leaves the hold to the watch.
    BeginOpening();
    if (!IsPlainMemberId(peerId) || m_slots[index].peerId != peerId)
        return;
    Release(index);
    EndOpening();
}

bool ChatSlots::IsRegisteredWindow(int index, const CString& peerId, int port) const
{
    if (index < 0 || index >= kChatSlotCount)
        return false;
    const ChatSlot& slot = m_slots[index];
    return slot.inUse == 1 && slot.port != 0 && slot.port == port && slot.peerId == peerId;
}

void ChatSlots::GiveUpWindow(int index)
{
    if (index < 0 || index >= kChatSlotCount)
        return;
    // A window that has not registered is the one being started (one starts at a time):
    // with its slot gone, the next launch need not wait for it.
    if (m_slots[index].inUse == 1 && m_slots[index].port == 0)
        EndOpening();
    Release(index);
}

void ChatSlots::Tick()
{
    // A stuck hold would keep every chat back for the rest of the session.
    if (m_bOpening && ++m_nOpeningTicks >= kChatOpeningTicks)
        EndOpening();
    // A slot whose window never registered would refuse its peer and take one of five.
    for (int i = 0; i < kChatSlotCount; i++) {
        LaunchRecord& launch = m_launches[i];
        if (m_slots[i].inUse != 1 || m_slots[i].port != 0) {
            launch.waitTicks = 0;
        } else if (++launch.waitTicks >= kChatOpeningTicks) {
            // Its window may still come (a slow start): what it was is kept for then.
            launch.givenUp = m_slots[i];
            launch.givenUpNumber = launch.number;
            Release(i);
        }
    }
}

void ChatSlots::Release(int index)
{
    m_slots[index] = ChatSlot{};
    m_launches[index].waitTicks = 0;
}

void ChatSlots::Clear()
{
    for (int i = 0; i < kChatSlotCount; i++) {
        Release(i);
        m_launches[i].number.Empty();
        ForgetGivenUp(i);
    }
    EndOpening();
}

void ChatSlots::Take(int index, const ChatSlot& launch)
{
    m_slots[index] = launch;
    m_slots[index].inUse = 1;
    m_launches[index].waitTicks = 0;
}

void ChatSlots::BeginOpening()
{
    // The hold lasts from when it was raised: a second reason while it is up does not
    // lengthen it.
    if (!m_bOpening)
        m_nOpeningTicks = 0;
    m_bOpening = true;
}

CString ChatSlots::NewNumber()
{
    CString number;
    number.Format("%u", (unsigned)(100000000u + m_draw() % 900000000u));
    return number;
}

void ChatSlots::ForgetGivenUp(int index)
{
    m_launches[index].givenUp = ChatSlot{};
    m_launches[index].givenUpNumber.Empty();
}
