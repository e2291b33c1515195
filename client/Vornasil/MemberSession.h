// The signed-in member's session: his record, the chat windows open with his peers, and
// the link to the service's server. The sign-in window fills it; the main window then
// owns it and hands it to the workspace page. What changes the member's record is one of
// the named operations below, so that each change can be found by its name.
#pragma once

#include "ChatSlots.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "afxtime.h"
#include "afxtypes.h"

class MemberSession {
public:
    MemberSession() = default;
    MemberSession(MemberSession&&) = default;
    MemberSession& operator=(MemberSession&&) = default;
    MemberSession(const MemberSession&) = delete;
    MemberSession& operator=(const MemberSession&) = delete;

    // The member's record, to read.
    const OwnUserRecord& User() const { return m_user; }
    // The chat windows open now and starting, with their launches.
    ChatSlots& Chats() { return m_chats; }
    const ChatSlots& Chats() const { return m_chats; }
    // The socket and the way to the server.
    ServerLink& Link() { return m_link; }
    const ServerLink& Link() const { return m_link; }

    // Start and sign-in.

    // Takes record as the member's whole record: a profile just saved, or a member
    // prepared before the windows open.
    void Adopt(const OwnUserRecord& record) { m_user = record; }
    // Reads the settings characters of hoskandel.ini in folder; false, with nothing
    // changed, when the file cannot be opened.
    bool ReadLocalSettings(const CString& folder);
    // The address of the member's own machine.
    void SetOwnAddress(const CString& address) { m_user.ownIp = address; }
    // The local sign-in service's answer: the password, the group and friend lists (the
    // built-in ones when the member's were unusable) and the first group's key.
    void TakeSignOnLists(const CString& password, const CString& groupList, const CString& friendList,
                         const CString& titleText, bool builtInLists);
    // The server's answer: who the member is, his balance and his temporary group.
    void TakeAccount(const CString& id, int balance, const CString& tempGroupKey);
    // Stores an attribute text of at most 50 characters as the member's attributes, with
    // the category rights and the star level derived from it.
    void StoreAttributes(const CString& attributeText);

    // The profile.

    // Reads my_data.ini of folder; a file that cannot be read is reported to hOwner.
    void LoadMyData(const CString& folder, HWND hOwner);
    // The same, the signed-in member's ID kept whatever the file says.
    void ReloadMyData(const CString& folder, HWND hOwner);
    // The settings program's six characters.
    void ApplySettings(const CString& flags);

    // Presence and alerts.

    void SetOnlineText(const CString& text) { m_user.onlineText = text; }
    // '1' while the member's presence is kept alive from behind a translating router.
    void SetKeepAlive(char on) { m_user.keepAliveOn = on; }
    // Incoming chat stays quiet until then.
    void SetDndUntil(const CTime& until) { m_user.dndUntil = until; }
    // The incoming-message sound has been played.
    void NoteSoundPlayed() { m_user.soundPlayed = 1; }

    // What the workspace page changes.

    void SetTempGroup(const CString& key) { m_user.tempGroupKey = key; }
    void SetGroupList(const CString& groupList) { m_user.groupList = groupList; }
    // The card and group a program the page starts reads from the hub.
    void SetHandOver(const CString& text) { m_user.handOver = text; }
    void SetPollMultiplier(int multiplier) { m_user.pollMultiplier = multiplier; }
    void SetBalance(int balance) { m_user.balance = balance; }
    // The member may publish in the category of right index (0 to 15) from now on.
    void GrantCategoryRight(int index) { m_user.categoryRights[index] = '1'; }

private:
    OwnUserRecord m_user;
    ChatSlots m_chats;
    ServerLink m_link;
};
