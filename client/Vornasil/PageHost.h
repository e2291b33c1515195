// What the workspace page asks of the window that hosts it. The main window is the host;
// a test gives the page a stand-in, so that the page never reaches into the window's
// members.
#pragma once

#include "afxstr.h"

class ChatSlots;

class CPageHost {
public:
    virtual ~CPageHost() = default;
    // Marks the member offline and announces him to the server again.
    virtual void AnnounceLogin() = 0;
    // Leaves without the questions about private files.
    virtual void ExitWithoutPrompt() = 0;
    // No incoming message waits any more: the tray icon stops blinking.
    virtual void StopTrayBlink() = 0;
    // Starts a chat window with a peer; false when the request was refused.
    virtual bool OpenTalk(const CString& peerId, const CString& peerName, const CString& peerServer,
                          const CString& mode) = 0;
    // Starts the second chat program with a peer; false when the request was refused.
    virtual bool OpenBrenk(const CString& peerId, const CString& peerName, const CString& peerServer,
                           const CString& mode) = 0;
    // The chat windows open now, to read; none without a window that starts them.
    virtual const ChatSlots* ChatWindows() const { return nullptr; }
    // Frees a chat window's slot: the page has told its window to close.
    virtual void ReleaseChatSlot(int slot) { (void)slot; }
    // Starts a flash-player window with its launch record.
    virtual void OpenMorvek(const CString& key, const CString& name, const CString& server,
                            const CString& layout) = 0;
    // The profile update program with the member's profile, and the settings program.
    virtual void OpenSelvonyra() {}
    virtual void OpenHoskandel() {}
    // Name and address of the sender of the last incoming chat message.
    virtual CString MessageSenderName() const = 0;
    virtual CString MessageSenderAddress() const = 0;
    // The ID of that sender.
    virtual CString MessageSenderId() const { return CString(); }
    // Gives the window the compact form's width (flag 1: the friend list only) or the full
    // form's, its top left corner at (x, y) on the screen.
    virtual void SetCompactWidth(int flag, int x, int y) { (void)flag, (void)x, (void)y; }
};
