// The service's server.
#include "DirectoryServer.h"

#include <algorithm>

#include "StandinText.h"

namespace standin {

namespace {

const char kService[] = "server";

bool IsDecimal(const CString& s)
{
    if (s.IsEmpty() || s.GetLength() > 9)
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

CString Number(long long n)
{
    return CString(std::to_string(n));
}

} // namespace

std::vector<CString> SearchAnswer(const std::vector<const Card*>& found, int offset, int pageSize)
{
    int size = pageSize < 1 || pageSize > kMaxPageRecords ? kMaxPageRecords : pageSize;
    int begin = offset < 0 ? 0 : offset;
    int end = std::min<int>((int)found.size(), begin + size);
    if (begin >= end)
        return {CString("DataBase_End_find___")};

    // Pack the page's records into as few datagrams as the size bound allows.
    std::vector<std::vector<CString>> parts(1);
    int partBytes = 0;
    const int headroom = 20 + 24; // the code and the two numbers
    for (int i = begin; i < end; ++i) {
        CString record = CardRecordText(*found[i]);
        if (!parts.back().empty() && partBytes + record.GetLength() + headroom > kMaxAnswerBytes) {
            parts.emplace_back();
            partBytes = 0;
        }
        parts.back().push_back(record);
        partBytes += record.GetLength();
    }

    std::vector<CString> answer;
    int firstRecord = begin + 1;
    for (size_t p = 0; p < parts.size(); ++p) {
        bool last = p + 1 == parts.size();
        CString first;
        if (begin == 0 && p == 0)
            first = last ? "00" : "0";
        else
            first = Number(last ? -firstRecord : firstRecord);
        CString text = CString("PS_had_get_data__ok_") + first + "~@" + Number((long long)parts[p].size()) + "~@";
        for (const CString& r : parts[p])
            text += r;
        answer.push_back(text);
        firstRecord += (int)parts[p].size();
    }
    return answer;
}

DirectoryServer::DirectoryServer(const MemberTable& members, const CardStore& cards, DatagramLog& log)
    : m_members(members), m_cards(cards), m_log(log)
{
}

bool DirectoryServer::Start(const CString& address, std::string& error)
{
    auto handler = [this](ServiceSocket& s, const CString& text, const CString& addr, UINT port) {
        OnDatagram(s, text, addr, port);
    };
    m_port80 = std::make_unique<ServiceSocket>(kService, m_log, handler);
    m_port83 = std::make_unique<ServiceSocket>(kService, m_log, handler);
    if (!m_port80->Open(address, 80)) {
        error = "cannot bind UDP port 80 of " + address.str() + " (ports below 1024 need root)";
        return false;
    }
    if (!m_port83->Open(address, 83)) {
        error = "cannot bind UDP port 83 of " + address.str();
        return false;
    }
    return true;
}

void DirectoryServer::OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port)
{
    CString code, payload;
    if (!SplitDatagram(text, code, payload))
        return;
    if (code == "Get_member_attrib2__")
        OnMemberAttributes(socket, payload, address, port);
    else if (code == "Ipadd_Login_Change__")
        OnAnnounce(socket, payload, address, port);
    else if (code == "My_Ipadd_Change_____")
        OnKeepAlive(payload, address, port);
    else if (code == "login_out_Cancel____")
        OnLogOut(payload, address);
    else if (code == "If_Onl_Get_his_Ipadd")
        OnPresenceQuestion(payload, address, port);
    else if (code == "CS_is_Online__Tel1__")
        OnPresenceAnswer(payload);
    else if (code == "PS_get_data_Tel_Ip__")
        OnCardQuery(socket, payload, address, port);
}

void DirectoryServer::OnMemberAttributes(ServiceSocket& socket, const CString& id, const CString& address, UINT port)
{
    const Member* m = m_members.Find(id);
    if (!m) {
        m_log.Note(kService, "unknown member", id);
        return;
    }
    socket.SendText(CString("Get_member_attrib_ok") + m->id + "~@" + m->balance + "~@" + m->attributes + "~@"
                        + m->field4 + "~@" + m->tempGroup + "~@",
                    address, port);
}

void DirectoryServer::OnAnnounce(ServiceSocket& socket, const CString& id, const CString& address, UINT port)
{
    if (!m_members.Find(id)) {
        m_log.Note(kService, "unknown member", id);
        return;
    }
    auto it = m_seats.find(id);
    // The same member on another machine: the client there is told to go offline. The
    // two announcements of one client (ports 80 and 83) come from one address.
    if (it != m_seats.end() && it->second.address != address)
        m_port80->SendText(CString("stop_myIpadd_Chang__") + id, it->second.address, it->second.port);
    // The client's own port is the one it announces from on port 80; its re-announcement
    // to port 83 leaves from the same socket, so either records it.
    m_seats[id] = Seat{address, port};
    socket.SendText(CString("Ipadd_Login_Chang_ok") + id, address, port);
}

void DirectoryServer::OnKeepAlive(const CString& id, const CString& address, UINT port)
{
    if (!m_members.Find(id))
        return;
    auto it = m_seats.find(id);
    if (it == m_seats.end())
        m_seats[id] = Seat{address, port};
}

void DirectoryServer::OnLogOut(const CString& id, const CString& address)
{
    auto it = m_seats.find(id);
    if (it != m_seats.end() && it->second.address == address)
        m_seats.erase(it);
}

void DirectoryServer::OnPresenceQuestion(const CString& payload, const CString& address, UINT port)
{
    std::vector<CString> f = SplitText(payload, "~@");
    CString target = f[0];
    CString asker = f.size() > 1 ? f[1] : CString();
    auto it = m_seats.find(target);
    if (it == m_seats.end())
        return; // offline members are not answered for
    m_pendingAskers[target + "~@" + asker] = Seat{address, port};
    // The asker's ID rides in the question's tail, which the client sends back.
    m_port83->SendText(CString("Are_You_Online_uID?1") + target + "~@" + asker + "~@" + asker + "~@",
                       it->second.address, it->second.port);
}

void DirectoryServer::OnPresenceAnswer(const CString& payload)
{
    // target "~@" asker "~@" (the empty field before the star) "~@" star "~@"
    std::vector<CString> f = SplitText(payload, "~@");
    if (f.size() < 4)
        return;
    CString target = f[0], asker = f[1], star = f[3];
    auto pending = m_pendingAskers.find(target + "~@" + asker);
    Seat to;
    if (pending != m_pendingAskers.end()) {
        to = pending->second;
        m_pendingAskers.erase(pending);
    } else if (m_seats.count(asker)) {
        to = m_seats[asker];
    } else {
        return;
    }
    m_port83->SendText(CString("He_is_online_ok_ID__") + target + "~@" + star + "~@", to.address, to.port);
}

void DirectoryServer::OnCardQuery(ServiceSocket& socket, const CString& payload, const CString& address, UINT port)
{
    // member ID ~@ offset ~@ page size ~@ WHERE ~@ sort ~@
    std::vector<CString> f = EndedFields(payload, "~@");
    std::string why;
    CardQuery query;
    CardSort sort = CardSort::Taxis;
    if (f.size() != 5)
        why = "expected five fields, got " + std::to_string(f.size());
    else if (!IsDecimal(f[1]))
        why = "offset is not a number";
    else if (!IsDecimal(f[2]))
        why = "page size is not a number";
    else if (!ParseCardSort(f[4], sort))
        why = "unknown sort key";
    else
        CardQuery::Parse(f[3], query, why);
    if (!why.empty()) {
        m_log.Note(kService, "query refused", CString(why) + ": " + payload);
        socket.SendText("DataBase_End_find___", address, port);
        return;
    }
    std::vector<const Card*> found =
        m_cards.Select(query, sort, [this](const CString& id) { return IsSignedIn(id); });
    for (const CString& text : SearchAnswer(found, AfxAtoi(f[1]), AfxAtoi(f[2])))
        socket.SendText(text, address, port);
}

} // namespace standin
