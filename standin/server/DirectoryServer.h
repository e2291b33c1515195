// The service's server as the main client uses it, on UDP ports 80 and 83 of its own
// address. It answers to the address and port a request came from, from the port the
// request reached:
//   "Get_member_attrib2__" ID   -> "Get_member_attrib_ok" ID~@balance~@attributes~@field4~@tempgroup~@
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
// Every other code is logged and left unanswered.
#pragma once

#include <map>
#include <memory>
#include <string>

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

class DirectoryServer {
public:
    DirectoryServer(const MemberTable& members, const CardStore& cards, DatagramLog& log);

    // Binds UDP 80 and 83 of address; false, with the reason, when a port cannot be bound.
    bool Start(const CString& address, std::string& error);

    // Whether the member's main client has announced itself and not left.
    bool IsSignedIn(const CString& id) const { return m_seats.count(id) > 0; }

private:
    struct Seat {
        CString address;
        UINT port = 0;
    };

    void OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port);
    void OnMemberAttributes(ServiceSocket& socket, const CString& id, const CString& address, UINT port);
    void OnAnnounce(ServiceSocket& socket, const CString& id, const CString& address, UINT port);
    void OnKeepAlive(const CString& id, const CString& address, UINT port);
    void OnLogOut(const CString& id, const CString& address);
    void OnPresenceQuestion(const CString& payload, const CString& address, UINT port);
    void OnPresenceAnswer(const CString& payload);
    void OnCardQuery(ServiceSocket& socket, const CString& payload, const CString& address, UINT port);

    const MemberTable& m_members;
    const CardStore& m_cards;
    DatagramLog& m_log;
    std::unique_ptr<ServiceSocket> m_port80;
    std::unique_ptr<ServiceSocket> m_port83;
    std::map<CString, Seat> m_seats;          // signed-in members by ID
    std::map<CString, Seat> m_pendingAskers;  // target "~@" asker -> where the question came from
};

} // namespace standin
