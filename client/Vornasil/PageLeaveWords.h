// Leave words on the workspace page: the leave-a-message window started for a card or as a
// reply, a short comment, a received message opened in the message manager, the message
// the window hands back published as a card, and the codes of the server, the notifier
// and the manager, with the notifier's state. The text rules are LeaveWords'.
#pragma once

#include "GroupPanel.h"
#include "MemberSession.h"
#include "OwnCardSlots.h"
#include "PageView.h"
#include "afxtime.h"

// What the leave words ask of the page's other parts, beyond its view: the friend rules,
// the star rules, publishing slot 17, the member's state online, the message list and the
// deletion of the selected card.
class CLeaveWordPage : public virtual CPageView {
public:
    // Whether the member may leave a message for the owner of key.
    virtual BOOL MayLeaveMessage(const CString& key) = 0;
    // Records the selected card's star rule for key.
    virtual void RememberStarRule(const CString& key) = 0;
    // Fills slot 17 with a system card and publishes it quietly; true only when its
    // datagram went to the server. told hears which, before any box.
    virtual bool PublishSystemCard(const CString& prefix, const CString& suffix, const CString& title,
                                   const CString& body, const CString& validity, const KeptReply& told) = 0;
    // While the member is offline: told hears why, he is announced again, and true.
    virtual bool RefusedWhileOffline(const KeptReply& told) = 0;
    // Lists the member's new messages.
    virtual void QueryNewLeaveWords() = 0;
    // Deletes the selected card on the server.
    virtual void DeleteSelectedRecord() = 0;
};

class PageLeaveWords {
public:
    // The leave words of the member of session on page, whose own card slots and groups
    // they read; all outlive them.
    PageLeaveWords(MemberSession& session, CLeaveWordPage& page, OwnCardSlots& ownCards, const GroupPanel& groups);
    PageLeaveWords(const PageLeaveWords&) = delete;
    PageLeaveWords& operator=(const PageLeaveWords&) = delete;

    // The leave-a-message window for the owner of the selected card.
    void LeaveMessageOnCard();
    // The leave-a-message window answering the sender of the selected message.
    void ReplyToLeaveWord();
    // A short comment on the selected card, written by the outside comment program.
    void PostShortComment();
    // Marks the selected message read and opens it in the message manager.
    void ReadLeaveWord();
    // The double click's message: true when the selected card is a message to the member,
    // which is then opened.
    bool OpenSelectedLeaveWord();
    // Publishes a message from the leave-a-message window as the slot-17 message card.
    // told hears whether it was kept, before any notice or box.
    void PublishLeaveWord(const CString& message, const CString& subject, const CString& recipient,
                          const KeptReply& told = nullptr);

    // Handlers of the route table's rows, the sender rule tested before. The server's
    // notice of new messages ("if_have_leave_wor_ok") starts the notifier unless one runs;
    // the notifier's poll time ("pondreloLW_get_time_") lists the new messages; the
    // leave-a-message window's message ("leave_words_pub_1___"); the server's word on a
    // comment ("leave_words_data2_ok", "leave_words_da_error"); the message manager's
    // deletion of the selected card ("Trellowen_del_rec___").
    void OnNotice();
    void OnNotifierPollTime(const CString& payload);
    void OnPublished(const CString& payload, UINT port, const CString& address);
    void OnCommentPublished();
    void OnCommentRefused();
    void OnManagerDeleteRequest(const CString& payload, UINT port);

    // A notifier was started and has neither reported nor outlived its life.
    bool NotifierOpen() const;

private:
    const OwnUserRecord& Member() const { return m_session.User(); }

    MemberSession& m_session;
    CLeaveWordPage& m_page;
    OwnCardSlots& m_ownCards;
    const GroupPanel& m_groups;
    // A notifier was started at m_notifierStarted and has not reported yet.
    bool m_notifierOpen = false;
    CTime m_notifierStarted;
};
