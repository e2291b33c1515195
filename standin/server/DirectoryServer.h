// The service's server as the main client uses it, on UDP ports 80 and 83 of its own
// address. It answers to the address and port a request came from, from the port the
// request reached:
//   "Get_member_attrib2__" ID   -> "Get_member_attrib_ok" ID~@balance~@attributes~@field4~@tempgroup~@
//                                  (the balance as transfers have left it)
//   "Ipadd_Login_Change__" ID   -> "Ipadd_Login_Chang_ok" ID; the member's main client is now at
//                                  that address ("stop_myIpadd_Chang__" ID goes from port 80 to the
//                                  client at the old address when it differs)
//   "My_Ipadd_Change_____" ID   keep-alive, no answer
//   "login_out_Cancel____" ID   the member leaves, no answer
//   "If_Onl_Get_his_Ipadd" T~@A -> "Are_You_Online_uID?1" T~@A~@A~@ from port 83 to T's client,
//                                  whose "CS_is_Online__Tel1__" T~@A~@~@star~@ becomes
//                                  "He_is_online_ok_ID__" T~@star~@ to the asker
//   "PS_get_data_Tel_Ip__" ID~@offset~@size~@where~@sort~@
//                               -> "PS_had_get_data__ok_" first~@count~@ + card records, or
//                                  "DataBase_End_find___" when the page is empty or the query
//                                  is refused
// and relays between the members' main clients (a member's client is reached at the address
// and port it announced itself from; the relays go out from port 83, the transfer answers
// from port 80):
//   "jxx_data_out_to_ser_" mode~@peer~@sender~@name~@server~@tag text
//                               -> "jxx_data_out_all____" + the same payload to the peer
//   "jxx_data_to_ser__ok_" sender~@receiver~@tag text (or tag "@@~" reply)
//                               -> "jxx_data_out_all_ok_" + the same payload to the sender
//   "search_good_i_am____" payer~@payee~@c~@amount~@goods~@, or payer~@payee~@b~@ (a charge
//                          of 10 K币): the amount, a whole number from 1 to 9999, moves
//                          from the payer's balance to the payee's
//                               -> "search_good_i_am_ok_" payer~@payee~@payer's balance~@amount~@
//                                  to the payer, and "search_good_get_mem_"
//                                  payer~@payee~@payee's balance~@ to the payee
// and keeps the members' own cards (a card belongs to the member before the "-" of its ID,
// who must have announced himself from the datagram's address):
//   "psm_data_publish_all" ID~@ID-n~@ + 17 card fields (classify, city, psname, tradeway,
//                          psstreet, netadd, psaddress, subject, price, content, deletedate,
//                          name, pstel, coname, mail, home server, star) to port 80
//                               -> the card is stored (found by the card query at once, until
//                                  its validity of deletedate hours ends) and
//                                  "psm_data_publish_ok_" ID-n~@date~@ goes back from port 80
//   the same to port 83 with the key date~@ID-n (the continuation)
//                               -> "psm_data_publish_ok_" ID-n~@date~@ from port 83
//   A system card (slot 17) addressed to a member, its classify "Viz", "E卡通" or "E卡藏"
//   and his ID (an application, a leader's answer, a leave word, a member's own notes or
//   collected card), is delivered: the server keeps it under an ID of its own, "a" and
//   six digits, so that the sender's next system card does not take it back, and the
//   addressee's card query finds it until its validity ends. The confirmations still
//   name the sender's ID-n.
//   "user_record_manage__" ID-n~@op~@: op "0" puts the card on the top list (listed first in
//                          "taxis" order), "1" takes it off (both to port 83); "2" to port
//                          80 asks for its deletion and the same to port 83 deletes it
//                               -> "user_record_man_ok__" op + ID-n from the port it reached
//                          The owner ranks and deletes his cards; a card's addressee may
//                          delete it too, and a delivered card ("a" ID) is deleted by its
//                          sender or its addressee and never ranked.
// and keeps the messages and private cards among them (cards of slot 17 that the server
// delivered: leave words "E卡通" + addressee, private notes and collected cards "E卡藏" +
// the sender's own ID, which nobody keeps for another member):
//   "if_have_leave_word__" where (a card query, port 83)
//                               -> "if_have_leave_wor_ok" when a card addressed to a member
//                                  signed in from the datagram's address meets it; nothing
//                                  when none does or the query is refused
//   "leave_words_read_1__" psID (port 83): its addressee marks the message read (its mail
//                          field becomes "m_read_"). No answer.
//   "vrm_edit_psID_nei___" psID~@title~@text~@ (port 80), from the card's owner
//                               -> "vrm_edit_psID_neiok1" psID~@ from the port it reached;
//                                  the change waits for its second step:
//   "vrm_edit_psID_nei_c_" psID~@ (port 83), from the same address
//                               -> the card's subject and content are replaced and
//                                  "vrm_edit_psID_nei_c1" goes back from port 83
//   The owner of a delivered card is its sender, and only a card he keeps for himself
//   ("E卡藏" + his ID) is his to change; a leave word, once sent, is the addressee's to read.
// and counts the clicks on cards and passes a business talk on to the card's owner:
//   "click_nums_add_1____" psID~@ (port 83), from a member signed in from the datagram's
//                          address: the card's click count ("clicknum", the order of the
//                          query sort "clicknum desc") grows by one. No answer.
//   "get_ps_to_online_use" owner~@ + the 20 fields of the pushed card, each ended by "~@",
//                          the first the asker's ID + "-17" (port 83), from the asker signed
//                          in from the datagram's address
//                               -> "get_ps_to_online_ok_" + the 20 fields, from port 83 to
//                                  the owner's main client when he is signed in
// and keeps the members' profiles and answers their day's account statements:
//   "user_Refurbish_all__" id~@name~@phone~@address~@mail~@web~@company~@publicAddress~@
//                          privacy~@password~@ (port 80), from the member signed in from
//                          the datagram's address: his name and profile are replaced, and
//                          his password too when the field is not empty (the next sign-in
//                          answer carries it)
//                               -> "user_Refurbish_ok___" id~@publicAddress~@ (the address
//                                  field as received) from port 80
//   "Money_search_inOut__" start~@size~@WHERE~@ (port 80; see AccountStatement.h for the
//                          two forms of WHERE), from the member the WHERE names, signed in
//                          from the datagram's address
//                               -> "Money_search_inOutOk" 0~@N~@ + N payment records (at
//                                  most ten) of that day from the start row on, from the
//                                  port it reached. The statement holds the sample payments
//                                  of the member file, dated the day the server started,
//                                  and every transfer the server made ("对话转帐" and the
//                                  goods, or "洽谈计费" for a charge).
// and keeps what the members' clients save and what the administrators grant:
//   "save_my_friends_____" ID~@lists (group-list text, "]]", friend entries)
//                               -> stored (see Member::SaveLists); the member's next sign-in
//                                  answer carries them. No answer.
//   "change_use8_23but___" applicant~@position~@bit~@, sent by an approval of an application
//                          for a category: the applicant's attribute at position (10 to 13)
//                          gets the bit (1, 2, 4 or 8) of that category's right. Only the
//                          category's leader (the last six characters of its key) or an
//                          administrator account signed in from the datagram's address may
//                          grant it; no group list a client keeps counts. No answer.
// and carries a file from one member to another (the offer and the call-back request reach
// port 83 straight from the file programs; the envelopes come through the members' main
// clients; everything is delivered from port 83):
//   "please_receive_file_" receiver~@sender~@name~@size~@sender name~@sender LAN~@, from the
//                          sender signed in from the datagram's address
//                               -> "please_receive_file_" receiver~@address~@port~@ + the rest
//                                  after the receiver's ID to the receiver's main client,
//                                  where address and port are those the offer came from
//   "please_set_street___" sender~@, from a member signed in from the datagram's address to
//                          whom that sender offered a file
//                               -> "please_set_street___" sender~@address~@port~@ to the
//                                  sender's main client (the asker's address and port)
//   "file_command_data___" receiver~@inner, from a member who offered the receiver a file
//                               -> "file_command_data_ok" receiver~@inner to the receiver
//   "receive_file_comm___" sender~@inner, from a member to whom the sender offered a file
//                               -> "receive_file_comm_ok" sender~@inner to the sender
//   The envelopes are read and passed on byte for byte: their inner datagram is any
//   datagram of a transfer, a block of binary data included (zero bytes too), and no word
//   of it is filtered. Every other datagram is read, as the members' programs read it, up
//   to its first zero byte.
// A relayed message names its sender, an acknowledgement its receiver and a transfer its
// payer: that member must have announced himself from the datagram's address, or the
// datagram is refused, so that nobody speaks or pays in another member's name. A datagram
// for a member who is not signed in is dropped. Nothing is answered to a refusal.
//
// The log's notes (see DatagramLog.h) of these decisions:
//   "chat refused"      a chat message or acknowledgement that is malformed or not from
//                       the member it names
//   "chat dropped"      one for a member who is unknown, not signed in or held offline
//   "transfer refused"  a transfer that was not made (no answer is sent)
//   "transfer"          a transfer made, with both new balances
//   "profile", "profile refused"        a profile updated (saying whether the password
//                                       changed, never what it is), or not
//   "statement", "statement refused"    a statement page answered, or a query refused
//   "publish refused"   a publication or record request that is malformed or not the
//                       sender's own card
//   "publish", "record" a card stored, ranked or deleted
//   "deliver"           a system card kept for its addressee, with the ID it got
//   "lists refused", "lists saved"      a member's lists not taken, or stored
//   "rights refused", "rights"          a category right not granted, or granted
//   "greeting"          a greeting sent, or its acknowledgement kept back
//   "poll", "poll refused"              a leave-word poll answered (or found nothing), or
//                                       its query refused
//   "read", "read refused"              a message marked read, or not
//   "edit", "edit refused"              a card changed (or its change waiting), or not
//   "comment answer"    a short-comment answer played
//   "click", "click refused"            a card's click counted (with its new count), or not
//   "business talk", "business talk refused", "business talk dropped"
//                       a business talk passed on, refused (malformed or not from its
//                       asker), or dropped (the owner unknown, not signed in or held offline)
//   "file offer", "file refused", "file dropped"
//                       a file offer delivered (saying whether the sender's address is one
//                       of the service network's), a file datagram refused (malformed, or
//                       not from a member of an offer it names), or dropped (its addressee
//                       unknown, not signed in or held offline)
//
// For tests and the run command the server can also lose the nth datagram of a code it
// sends, or every kth (logged as "dir":"drop"), hold a member offline (he signs in, but nothing is
// delivered to him, no presence question reaches him and nobody sees him online), and,
// once a member has signed in, greet him with a chat message from another or play him the
// short-comment service's answer ("leave_words_data2_ok" or "leave_words_da_error", from
// port 80).
// Every other code is logged and left unanswered.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "AccountStatement.h"
#include "CardStore.h"
#include "DatagramLog.h"
#include "MemberTable.h"
#include "ServiceSocket.h"

namespace standin {

// The largest datagram the server sends with cards: receivers read 10000 bytes at most.
constexpr int kMaxAnswerBytes = 9000;
// Records a search answer carries at most.
constexpr int kMaxPageRecords = 18;

// The answer datagrams of one page of a search: the records from offset on, at most
// pageSize (and never more than 18), split so that no datagram passes kMaxAnswerBytes.
// Each datagram is "PS_had_get_data__ok_" first "~@" count "~@" records, where first is
// "00" when one datagram carries the first page, "0" for the first datagram of a first
// page that needs more, the number of its first record for one in the middle, and that
// number negated for the last datagram of a page (which makes the client show the page).
// An empty page is the one datagram "DataBase_End_find___".
std::vector<CString> SearchAnswer(const std::vector<const Card*>& found, int offset, int pageSize);

// Whether a datagram (or its code alone) is one of the two envelopes the members' main
// clients pass to the server for a file transfer ("file_command_data___",
// "receive_file_comm___").
bool IsFileEnvelope(const CString& text);

// The amount a periodic charge (kind "b") of a paid business talk takes.
constexpr int kChargeAmount = 10;

class DirectoryServer {
public:
    // The server changes the members' balances in the table as transfers are made (and
    // their profiles and passwords as they update them), and the card store as members
    // publish, rank and delete their cards. The members' sample payments become today's
    // statement.
    DirectoryServer(MemberTable& members, CardStore& cards, DatagramLog& log);

    // Binds UDP 80 and 83 of address; false, with the reason, when a port cannot be bound.
    bool Start(const CString& address, std::string& error);

    // Whether the member's main client has announced itself and not left, and the member
    // is not held offline.
    bool IsSignedIn(const CString& id) const { return m_seats.count(id) > 0 && !m_offline.count(id); }

    // Test controls, set before the first datagram arrives.
    // Loses the nth datagram of code (20 bytes) that the server would send; n counts from 1.
    void DropNth(const CString& code, int n) { m_drops[code].insert(n); }
    // Loses every kth datagram of code (k from 1) that the server would send.
    void DropEvery(const CString& code, int k) { m_dropEvery[code] = k; }
    // Holds the member offline.
    void HoldOffline(const CString& id) { m_offline.insert(id); }
    // Once member to has signed in, delivers him one chat message of text (GBK) from
    // member from, with that member's name and home server from the table.
    void Greet(const CString& from, const CString& to, const CString& text);
    // Once member to has signed in, sends his main client the short-comment service's
    // answer: published when ok, else refused.
    void AnswerComment(const CString& to, bool ok) { m_commentAnswers.push_back({to, ok}); }
    // Counts address as one of the service network's fixed addresses.
    void AddServerNetworkAddress(const CString& address) { m_serverNetwork.insert(address); }

private:
    struct Seat {
        CString address;
        UINT port = 0;
    };
    struct Greeting {
        CString from, to, text;
        CString tag; // set when it was sent
    };

    void OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port);
    void OnMemberAttributes(ServiceSocket& socket, const CString& id, const CString& address, UINT port);
    void OnAnnounce(ServiceSocket& socket, const CString& id, const CString& address, UINT port);
    void OnKeepAlive(const CString& id, const CString& address, UINT port);
    void OnLogOut(const CString& id, const CString& address);
    void OnPresenceQuestion(const CString& payload, const CString& address, UINT port);
    void OnPresenceAnswer(const CString& payload);
    void OnCardQuery(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnChatMessage(const CString& payload, const CString& address);
    void OnChatAcknowledgement(const CString& payload, const CString& address);
    void OnTransfer(const CString& payload, const CString& address, UINT port);
    void OnProfileUpdate(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnStatementQuery(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnPublish(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnRecordManage(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnSaveLists(const CString& payload, const CString& address);
    void OnCategoryRight(const CString& payload, const CString& address);
    void SendGreetings(const CString& id);
    void OnLeaveWordPoll(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnLeaveWordRead(const CString& payload, const CString& address);
    void OnCardEdit(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnCardEditConfirm(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);
    void OnCardClick(const CString& payload, const CString& address);
    void OnBusinessTalk(const CString& payload, const CString& address);
    void OnFileOffer(const CString& payload, const CString& address, UINT port);
    void OnCallBackRequest(const CString& payload, const CString& address, UINT port);
    void OnFileEnvelope(const CString& text, const CString& address);
    // Whether a member signed in from address offered a file to receiver (as sender), or
    // was offered one by sender (as receiver).
    bool OfferedFrom(const CString& address, const CString& receiver) const;
    bool OfferedTo(const CString& address, const CString& sender) const;
    // The ID of the next card the server delivers.
    CString NextDeliveryId();

    // Whether id is a member whose main client announced itself from address.
    bool SpeaksFrom(const CString& id, const CString& address) const;
    // Sends a chat (or file) datagram to the member's main client from port 83; false,
    // with the note, when he is unknown, not signed in or held offline.
    bool DeliverChat(const CString& id, const CString& text, const char* droppedNote = "chat dropped");
    // Sends text from socket unless a test asked for it to be lost.
    void Send(ServiceSocket& socket, const CString& text, const CString& address, UINT port);

    MemberTable& m_members;
    CardStore& m_cards;
    DatagramLog& m_log;
    std::unique_ptr<ServiceSocket> m_port80;
    std::unique_ptr<ServiceSocket> m_port83;
    std::map<CString, Seat> m_seats;          // signed-in members by ID
    std::map<CString, Seat> m_pendingAskers;  // target "~@" asker -> where the question came from
    std::map<CString, std::set<int>> m_drops;  // code -> the counts of it to lose
    std::map<CString, int> m_dropEvery;        // code -> every how many of it to lose
    std::map<CString, int> m_sent;             // datagrams of each code the server meant to send
    std::set<CString> m_offline;
    std::vector<Greeting> m_greetings;
    std::map<CString, CString> m_publishDates; // psID -> the date its first confirmation gave
    std::set<CString> m_pendingDeletions;      // psIDs whose deletion waits for its second step
    std::map<CString, CString> m_deliveries;   // sender's ID-n -> the delivered card's ID, until confirmed
    long long m_lastDelivery = 0;              // the number in the last delivered card's ID
    struct PendingEdit {
        CString address, title, text;
    };
    std::map<CString, PendingEdit> m_pendingEdits; // psID -> the change waiting for its second step
    std::vector<std::pair<CString, bool>> m_commentAnswers; // member -> published, until sent
    std::set<std::pair<CString, CString>> m_fileOffers;      // (sender, receiver) of every offer delivered
    std::set<CString> m_serverNetwork;
    AccountStatement m_statement;
};

} // namespace standin
