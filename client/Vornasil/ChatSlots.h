// The chat windows open with the member's peers, from launch to end, as the hub keeps them:
// five slots, each reserved when a window is launched under a number of its own, taken
// when the window registers repeating that number, and released when it closes, ends
// without a word or never registers; the launch a slot gave up on, for its window's late
// registration; and the guard that holds chat back while one window is starting. The main
// window does what this decides (writes the launch record, starts the program, answers or
// ends a window); nothing here opens a file or a socket.
#pragma once

#include <random>

#include "afxstr.h"

// One open chat window: in use, its registered port (0 until it registers), the peer's
// ID, and whether it is the second chat program. IDs are compared as text: "000123" and
// "123" are two members.
struct ChatSlot {
    char inUse = 0;
    int port = 0;
    CString peerId;
    char brenkFlag = 0;
};
constexpr int kChatSlotCount = 5;

// A window that has not registered this long after its launch never will (it did not
// start, or it ended at once): 5 s of the hub's 70 ms tick. Until then chat is held back,
// so the wait must not be longer than a member notices.
constexpr int kChatOpeningTicks = 72;

// The slot number a window's datagram names: one decimal digit 0 to 4, else -1.
int ChatSlotNumber(const CString& text);

// Why a launch was refused.
enum class ChatLaunchRefusal {
    None,
    Opening,  // another window is starting
    SamePeer, // the peer has a window already
    Full,     // all five slots are taken
};

// What the hub does with a window's registration.
struct ChatRegistration {
    enum class Answer {
        None,   // nothing: not this slot's window, or not from its port
        Taken,  // the slot is the window's: answered with number (Brenk's, empty, with none)
        Ended,  // a window of an earlier launch: told to end without a word to the peer
    };
    Answer answer = Answer::None;
    CString number;
};

class ChatSlots {
public:
    // Launch numbers drawn from seed; by default a random one, so that a window left from
    // an earlier run of the main client does not repeat a number of this run's.
    explicit ChatSlots(unsigned seed = std::random_device{}()) : m_draw(seed) {}

    // The slot at index (0 to kChatSlotCount - 1).
    const ChatSlot& At(int index) const { return m_slots[index]; }
    const ChatSlot* begin() const { return m_slots; }
    const ChatSlot* end() const { return m_slots + kChatSlotCount; }
    // The slot in use that holds the chat window with peerId (compared as text), or -1.
    int Find(const CString& peerId) const;
    // Whether all five slots hold a window, started or starting.
    bool AllInUse() const;
    // The number of slot index's launch, which its window repeats when it registers.
    const CString& LaunchNumber(int index) const { return m_launches[index].number; }
    // While a chat window is starting, chat launches are refused and incoming chat
    // messages dropped: the window's slot is not settled yet.
    bool IsOpening() const { return m_bOpening; }

    // Reserves the first free slot for a window about to be launched with peerId, under a
    // new launch number, and holds chat back until it registers; the slot, or -1 and why
    // not.
    int Launch(const CString& peerId, bool brenk, ChatLaunchRefusal& refusal);
    // Gives up a launch whose window could not be started: its slot is freed and chat no
    // longer held back.
    void AbandonLaunch(int index);
    // A registration "slot ~@ peer ~@ number" (Brenk's without the number) from port of
    // this machine: whether the slot is the window's now, and what it is answered.
    ChatRegistration Register(int index, const CString& peerId, const CString& number, int port);
    // A window closing its slot from port: only the slot's registered window (or, before
    // it registered, any of this machine) frees it. Chat is held back while it closes; a
    // close that names its slot but another peer leaves that to the watch.
    void Close(int index, const CString& peerId, int port);
    // Whether port is the registered window of slot index with peerId.
    bool IsRegisteredWindow(int index, const CString& peerId, int port) const;
    // Frees a slot whose window the page had give up; one whose window had not registered
    // also ends the hold its launch put on chat.
    void GiveUpWindow(int index);
    // One tick of the watch: the opening hold, and each slot whose window has not
    // registered, are given up kChatOpeningTicks after they began; what a slot was
    // launched for is kept for its window's late registration.
    void Tick();

    // Frees slot index (a window that ended without closing it).
    void Release(int index);
    // Frees every slot, forgets every launch and ends the hold: nothing open or starting.
    void Clear();

    // Arranging the table as a window's datagrams would have left it: slot index holding
    // launch (port 0: one still starting), and the hold on chat.
    void Take(int index, const ChatSlot& launch);
    void BeginOpening();
    void EndOpening() { m_bOpening = false; }

private:
    // A slot's launch: its number, the ticks its window has not registered, and the launch
    // the slot last gave up on with its number.
    struct LaunchRecord {
        CString number;
        int waitTicks = 0;
        ChatSlot givenUp;
        CString givenUpNumber;
    };

    // Draws a launch's nine-digit number.
    CString NewNumber();
    // Forgets the launch slot index last gave up on: the slot now holds another window.
    void ForgetGivenUp(int index);

    ChatSlot m_slots[kChatSlotCount];
    LaunchRecord m_launches[kChatSlotCount];
    bool m_bOpening = false;
    // Ticks the opening hold has been up.
    int m_nOpeningTicks = 0;
    std::mt19937 m_draw;
};
