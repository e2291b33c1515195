// The card centre and the currency transfer on the workspace page: the card centre's
// requests (the automatic talk, the second chat program's start, the business talk for
// the card it shows, the file sender), and a chat window's payment with the server's two
// confirmations. The centre's rules are CardCentreRules'.
#pragma once

#include "MemberSession.h"
#include "PageView.h"
#include "SelectedCard.h"

class CPageHost;

// What the card centre and the transfer ask of the page beyond its view: the window that
// hosts it and its chat windows, the file sender, the sending sound, the balance button.
class CCardCentrePage : public virtual CPageView {
public:
    // The window that hosts the page; none (null) for a page on its own.
    virtual CPageHost* Host() const = 0;
    // The host's chat windows; none open for a page without a host.
    virtual const ChatSlots& ChatWindows() const = 0;
    // Writes the file sender's hand-over for a member and, with start 1, starts it; false
    // when the hand-over could not be written.
    virtual bool LaunchFileTransfer(const CString& id, const CString& name, const CString& server, int start) = 0;
    // Starts the sending sound's program.
    virtual void PlaySendSound() = 0;
    // The balance button shows the member's balance.
    virtual void ShowBalance(int balance) = 0;
};

class PageCardCentre {
public:
    // The card centre of the member of session on page; the centre's business talk makes
    // its card the selected one. All outlive it.
    PageCardCentre(MemberSession& session, CCardCentrePage& page, SelectedCard& selected);
    PageCardCentre(const PageCardCentre&) = delete;
    PageCardCentre& operator=(const PageCardCentre&) = delete;

    // Handlers of the route table's rows, the sender rule tested before, each answered to
    // the asking program at port and address: the centre's automatic talk
    // ("plimb_auto_talk_____"), the second chat program's start ("plimb_auto_talkStart"),
    // the business talk for the card the centre shows ("plimb_start_Zub_talk"), the file
    // sender ("plimb_send_file_____"); a chat window's payment ("search_good_talk____"),
    // and the server's confirmations that the member paid ("search_good_i_am_ok_") or was
    // paid ("search_good_get_mem_").
    void OnAutoTalkRequest(const CString& payload, UINT port, const CString& address);
    void OnAutoTalkStart(const CString& payload);
    void OnBusinessTalkRequest(const CString& payload, UINT port, const CString& address);
    void OnSendFileRequest(const CString& payload, UINT port, const CString& address);
    void OnTransferRequest(const CString& payload, UINT port, const CString& address);
    void OnTransferPaid(const CString& payload);
    void OnTransferReceived(const CString& payload);

    // Sends the business-talk request for the selected card to the server; false when it
    // was not sent (a balance under 10 K币 and a banned word are told in a box).
    bool StartBusinessTalk();
    // The request's 20-field body for the selected card; psId names the asked card.
    CString BuildBusinessTalkBody(const CString& psId);

private:
    const OwnUserRecord& Member() const { return m_session.User(); }
    // A transfer's confirmation to the payer (payer) or the paid member: the balance, the
    // status line and the chat window with the other member told.
    void ApplyTransferConfirmation(bool payer, const CString& payload);

    MemberSession& m_session;
    CCardCentrePage& m_page;
    SelectedCard& m_selected;
};
