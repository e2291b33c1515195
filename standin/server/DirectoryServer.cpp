// The service's server.
#include "DirectoryServer.h"

#include <algorithm>

#include "BlockTransfer.h"
#include "ChatMessage.h"
#include "CommandDatagram.h"
#include "Presence.h"
#include "RelayEnvelope.h"
#include "StandinText.h"
#include "WireCodes.h"
#include "afxtime.h"

namespace standin {

namespace {

// The service name that both sockets and every note and datagram line of this server carry in the
// log.
const char kService[] = "server";

// Signed decimal text of n, minus sign included: -14 gives "-14". It builds the negative record
// numbers of a search answer's last datagram, among other numbers.
CString Number(long long n)
{
    return CString(std::to_string(n));
}

// A transfer amount: a whole number from 1 to 9999, digits only.
bool ParseAmount(const CString& s, int& out)
{
    // Four characters at most and all decimal, so the largest amount is 9999. Leading zeros pass,
    // so "0042" gives 42. "0" and "0000" parse to 0 and are refused by the test below.
    if (s.GetLength() > 4 || !IsDecimal(s))
        return false;
    out = AfxAtoi(s);
    return out >= 1;
}

// A balance as the member table holds it: digits, perhaps after a minus sign.
bool ParseBalance(const CString& s, long long& out)
{
    // Only one leading minus sign is taken off. "-15" leaves the digits "15" and gives -15, while
    // "--15" keeps a minus among its digits and is refused.
    bool negative = s.GetLength() > 0 && s[0] == '-';
    CString digits = negative ? s.Mid(1) : s;
    if (!IsDecimal(digits))
        return false;
    out = std::stoll(digits.str()) * (negative ? -1 : 1);
    return true;
}

// The first n fields of a payload, each ended by "~@", and the rest after them; false when
// the payload has fewer.
bool CutFields(const CString& payload, int n, std::vector<CString>& fields, CString& rest)
{
    // Each field is cut up to the next mark, and the search goes on two bytes past it. "a~@b~@c"
    // with n = 2 gives the fields "a" and "b" and the rest "c". With n = 3 it returns false,
    // because no mark closes "c". Callers that want exactly n fields also demand an empty rest.
    fields.clear();
    fields.reserve((size_t)n);
    int from = 0;
    for (int i = 0; i < n; ++i) {
        int mark = payload.Find(kFieldMark, from);
        if (mark < 0)
            return false;
        fields.push_back(payload.Mid(from, mark - from));
        // Steps over the two bytes of the mark, so the next field starts right after it.
        from = mark + 2;
    }
    rest = payload.Mid(from);
    return true;
}

} // namespace

bool IsFileEnvelope(const CString& text)
{
    // Compares the raw bytes of the leading code with the two envelope codes, so a zero byte later
    // in the datagram does not matter. A datagram shorter than a code matches neither.
    const std::string& bytes = text.str();
    return bytes.compare(0, kCodeLength, kCodeFileCommandData) == 0
        || bytes.compare(0, kCodeLength, kCodeReceiveFileComm) == 0;
}

// Builds the answer to a card search as one or more datagrams. The page size falls back to
// kMaxPageRecords when it is below 1 or above that bound, and a negative offset counts as 0.
std::vector<CString> SearchAnswer(const std::vector<const Card*>& found, int offset, int pageSize)
{
    int size = pageSize < 1 || pageSize > kMaxPageRecords ? kMaxPageRecords : pageSize;
    int begin = offset < 0 ? 0 : offset;
    int end = std::min<int>((int)found.size(), begin + size);
    // An offset at or past the end of the results, or no results at all, gets a single end-of-find
    // datagram and no records.
    if (begin >= end)
        return {CString(kCodeDataBaseEndFind)};

    // Pack the page's records into as few datagrams as the size bound allows.
    std::vector<std::vector<CString>> parts(1);
    int partBytes = 0;
    // Room kept in each datagram for the code and the two closed number fields, on top of the
    // records' own bytes.
    const int headroom = 20 + 24; // the code and the two numbers
    for (int i = begin; i < end; ++i) {
        CString record = CardRecordText(*found[i]);
        // A new datagram starts only when the current one already holds a record. A single record
        // larger than the bound still goes out alone rather than being lost.
        if (!parts.back().empty() && partBytes + record.GetLength() + headroom > kMaxAnswerBytes) {
            parts.emplace_back();
            partBytes = 0;
        }
        parts.back().push_back(record);
        partBytes += record.GetLength();
    }

    std::vector<CString> answer;
    // The first number tells the client where a datagram's records stand, 1-based, and turns
    // negative on the last datagram of the page. Five records from offset 10, split 3 and 2, give
    // "11" with 3 records, then "-14" with 2.
    int firstRecord = begin + 1;
    for (size_t p = 0; p < parts.size(); ++p) {
        bool last = p + 1 == parts.size();
        CString first;
        // A page from the very start reads "0", or "00" when its first datagram is also its last,
        // in place of a record number.
        if (begin == 0 && p == 0)
            first = last ? "00" : "0";
        else
            first = Number(last ? -firstRecord : firstRecord);
        CString text = CString(kCodePSHadGetDataOk) + JoinClosedFields({first, Number((long long)parts[p].size())});
        for (const CString& r : parts[p])
            text += r;
        answer.push_back(text);
        firstRecord += (int)parts[p].size();
    }
    return answer;
}

DirectoryServer::DirectoryServer(MemberTable& members, CardStore& cards, DatagramLog& log)
    : m_members(members), m_cards(cards), m_log(log)
{
    // One date, taken once at start, goes with every sample payment parsed from the member table.
    // Lines that ParseSamplePayment refuses are left out of the statement.
    const CString today = CTime::GetCurrentTime().Format("%y-%m-%d");
    for (const Member& m : m_members.Members())
        for (const CString& line : m.paid) {
            Payment p;
            if (ParseSamplePayment(m.id, line, today, p))
                m_statement.Add(std::move(p));
        }
}

bool DirectoryServer::Start(const CString& address, std::string& error)
{
    // Both sockets share this one handler, so a datagram is dispatched alike whichever port it
    // reaches. The handler tells the ports apart through socket.LocalPort().
    auto handler = [this](ServiceSocket& s, const CString& bytes, const CString& addr, UINT port) {
        // Only the file envelopes carry binary data; the rest is text up to its first NUL.
        size_t nul = IsFileEnvelope(bytes) ? std::string::npos : bytes.str().find('\0');
        if (nul != std::string::npos)
            OnDatagram(s, bytes.Left((int)nul), addr, port);
        else
            OnDatagram(s, bytes, addr, port);
    };
    m_port80 = std::make_unique<ServiceSocket>(kService, m_log, handler, true);
    m_port83 = std::make_unique<ServiceSocket>(kService, m_log, handler, true);
    // Port 80 is opened first, and its failure is reported before port 83 is tried. Each failure
    // sets error and makes Start return false.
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
    // The codes are distinct: those that come most, a relayed block's and a chat's, are
    // looked for first. An envelope, a relayed block's, is read where it lies.
    if (IsFileEnvelope(text)) {
        OnFileEnvelope(text, address);
        return;
    }
    CString code, payload;
    // A datagram that SplitDatagram refuses, or whose code matches no branch below, is ignored
    // without a note or an answer.
    if (!SplitDatagram(text, code, payload))
        return;
    if (code == kCodeJxxDataOutToSer)
        OnChatMessage(payload, address);
    else if (code == kCodeJxxDataToSerOk)
        OnChatAcknowledgement(payload, address);
    else if (code == kCodeGetMemberAttrib2)
        OnMemberAttributes(socket, payload, address, port);
    else if (code == kCodeIpaddLoginChange)
        OnAnnounce(socket, payload, address, port);
    else if (code == kCodeMyIpaddChange)
        OnKeepAlive(payload, address, port);
    else if (code == kCodeLoginOutCancel)
        OnLogOut(payload, address);
    else if (code == kCodeIfOnlGetHisIpadd)
        OnPresenceQuestion(payload, address, port);
    else if (code == kCodeCSIsOnlineTel1)
        OnPresenceAnswer(payload);
    else if (code == kCodePSGetDataTelIp)
        OnCardQuery(socket, payload, address, port);
    else if (code == kCodeSearchGoodIAm)
        OnTransfer(payload, address, port);
    else if (code == kCodeUserRefurbishAll)
        OnProfileUpdate(socket, payload, address, port);
    else if (code == kCodeMoneySearchInOut)
        OnStatementQuery(socket, payload, address, port);
    else if (code == kCodePsmDataPublishAll)
        OnPublish(socket, payload, address, port);
    else if (code == kCodeUserRecordManage)
        OnRecordManage(socket, payload, address, port);
    else if (code == kCodeSaveMyFriends)
        OnSaveLists(payload, address);
    else if (code == kCodeChangeUse823but)
        OnCategoryRight(payload, address);
    else if (code == kCodeIfHaveLeaveWord)
        OnLeaveWordPoll(socket, payload, address, port);
    else if (code == kCodeLeaveWordsRead1)
        OnLeaveWordRead(payload, address);
    else if (code == kCodeVrmEditPsIDNei)
        OnCardEdit(socket, payload, address, port);
    else if (code == kCodeVrmEditPsIDNeiC)
        OnCardEditConfirm(socket, payload, address, port);
    else if (code == kCodeClickNumsAdd1)
        OnCardClick(payload, address);
    else if (code == kCodeGetPsToOnlineUse)
        OnBusinessTalk(payload, address);
    else if (code == kCodePleaseReceiveFile)
        OnFileOffer(payload, address, port);
    else if (code == kCodePleaseSetStreet)
        OnCallBackRequest(payload, address, port);
}

void DirectoryServer::Greet(const CString& from, const CString& to, const CString& text)
{
    // A greeting with an empty tag has not yet been played. SendGreetings plays it, and sets the
    // tag, when the addressee finishes signing in on port 83.
    m_greetings.push_back(Greeting{from, to, text, CString()});
}

bool DirectoryServer::SpeaksFrom(const CString& id, const CString& address) const
{
    auto it = m_seats.find(id);
    // Only the address is compared, not the port. Any datagram from the machine where the member
    // signed in therefore speaks for him, on either port.
    return m_members.Find(id) && it != m_seats.end() && it->second.address == address;
}

bool DirectoryServer::DeliverChat(const CString& id, const CString& text, const char* droppedNote)
{
    // The reasons are tested in order, so a member who is both unknown and seated is reported as
    // "unknown member".
    const char* why = nullptr;
    auto seat = m_seats.find(id);
    if (!m_members.Find(id))
        why = "unknown member";
    else if (seat == m_seats.end())
        why = "not signed in";
    else if (m_offline.count(id))
        why = "held offline";
    if (why) {
        m_log.Note(kService, droppedNote, text.Left(kCodeLength) + " for " + id + ": " + why);
        return false;
    }
    // Chat traffic always leaves from port 83 to the seat the member last announced. A true result
    // means the datagram was handed to Send, which may still drop it for a test.
    Send(*m_port83, text, seat->second.address, seat->second.port);
    return true;
}

void DirectoryServer::Send(ServiceSocket& socket, const CString& text, const CString& address, UINT port)
{
    CString code = text.Left(kCodeLength);
    // nth counts every datagram of this code sent so far across both sockets, dropped ones
    // included. It starts at 1.
    int nth = ++m_sent[code];
    auto drops = m_drops.find(code);
    auto every = m_dropEvery.find(code);
    // A datagram is lost if its count is listed for its code, or if a positive every-n setting
    // divides its count. With every-n set to 3, the 3rd, 6th and 9th of that code are lost and
    // logged as drops.
    if ((drops != m_drops.end() && drops->second.count(nth))
        || (every != m_dropEvery.end() && every->second > 0 && nth % every->second == 0)) {
        m_log.Dropped(kService, socket.LocalPort(), address, port, text, nth);
        return;
    }
    socket.SendText(text, address, port);
}

void DirectoryServer::OnMemberAttributes(ServiceSocket& socket, const CString& id, const CString& address, UINT port)
{
    // The whole payload is the member ID. An unknown ID gets only a note, and the client gets no
    // answer.
    const Member* m = m_members.Find(id);
    if (!m) {
        m_log.Note(kService, "unknown member", id);
        return;
    }
    Send(socket,
         CString(kCodeGetMemberAttribOk)
             + JoinClosedFields({m->id, m->balance, m->attributes, m->field4, m->tempGroup}),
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
        Send(*m_port80, CString(kCodeStopMyIpaddChang) + id, it->second.address, it->second.port);
    // The client's own port is the one it announces from on port 80; its re-announcement
    // to port 83 leaves from the same socket, so either records it.
    m_seats[id] = Seat{address, port};
    // The acknowledgement goes back through the socket the announcement came in on, so each port's
    // announcement is answered from that port.
    Send(socket, CString(kCodeIpaddLoginChangOk) + id, address, port);
    // The acknowledgement from port 83 completes the client's sign-in: it is online and
    // takes chat traffic from here on.
    if (socket.LocalPort() == 83)
        SendGreetings(id);
}

void DirectoryServer::OnKeepAlive(const CString& id, const CString& address, UINT port)
{
    if (!m_members.Find(id))
        return;
    auto it = m_seats.find(id);
    // A keep-alive only seats a member who has no seat yet. An existing seat's address and port
    // are left as announced.
    if (it == m_seats.end())
        m_seats[id] = Seat{address, port};
}

void DirectoryServer::OnLogOut(const CString& id, const CString& address)
{
    auto it = m_seats.find(id);
    // A log-out from any address other than the seat's is ignored, so one machine cannot sign out
    // a member who is seated on another.
    if (it != m_seats.end() && it->second.address == address)
        m_seats.erase(it);
}

void DirectoryServer::OnPresenceQuestion(const CString& payload, const CString& address, UINT port)
{
    const PresenceQuestion question = ParsePresenceQuestion(payload);
    if (!IsSignedIn(question.targetId))
        return; // offline members are not answered for
    const Seat& seat = m_seats[question.targetId];
    // The asker is remembered under the question's text. A second identical question before the
    // answer replaces the first asker, and only the latest one is told.
    m_pendingAskers[FormatPresenceQuestion(question)] = Seat{address, port};
    // The asker's ID rides in the question's tail, which the client sends back.
    Send(*m_port83, CString(kCodeAreYouOnlineUID1) + FormatOnlineCheck(question), seat.address, seat.port);
}

void DirectoryServer::OnPresenceAnswer(const CString& payload)
{
    OnlineAnswer answer;
    if (!ParseOnlineAnswer(payload, answer))
        return;
    const CString &target = answer.targetId, &asker = answer.askerId;
    // A member held offline never has his answer passed on, so the asker sees him as offline.
    if (m_offline.count(target))
        return;
    auto pending = m_pendingAskers.find(FormatPresenceQuestion(PresenceQuestion{target, asker}));
    Seat to;
    if (pending != m_pendingAskers.end()) {
        to = pending->second;
        // The pending entry is erased, so one question yields one notice. Without a pending entry,
        // a signed-in asker is still told at his seat.
        m_pendingAskers.erase(pending);
    } else if (IsSignedIn(asker)) {
        to = m_seats[asker];
    } else {
        return;
    }
    Send(*m_port83, CString(kCodeHeIsOnlineOkID) + FormatOnlineNotice(target, answer.star), to.address, to.port);
}

void DirectoryServer::OnCardQuery(ServiceSocket& socket, const CString& payload, const CString& address, UINT port)
{
    // member ID ~@ offset ~@ page size ~@ WHERE ~@ sort ~@
    std::vector<CString> f = EndedFields(payload, kFieldMark);
    std::string why;
    CardQuery query;
    CardSort sort = CardSort::Taxis;
    // Every refusal below is answered with end-of-find, so the client's search ends instead of
    // waiting.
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
        Send(socket, kCodeDataBaseEndFind, address, port);
        return;
    }
    // Expired cards are removed before the select, so a search never lists them.
    m_cards.Expire((long long)CTime::GetCurrentTime().GetTime());
    std::vector<const Card*> found =
        m_cards.Select(query, sort, [this](const CString& id) { return IsSignedIn(id); });
    for (const CString& text : SearchAnswer(found, AfxAtoi(f[1]), AfxAtoi(f[2])))
        Send(socket, text, address, port);
}

void DirectoryServer::OnChatMessage(const CString& payload, const CString& address)
{
    // mode ~@ receiver ~@ sender ~@ name ~@ server ~@ tag and text: only the two IDs are read
    // here, where they lie, not the message parsed whole.
    ChatIdsView ids;
    // Only the two IDs are located, as views into the payload. Fewer than five fields before the
    // text means the message is refused and nothing is sent.
    if (PeekChatIds(payload.str(), ids) < 5) {
        m_log.Note(kService, "chat refused", "a message wants five fields before its text: " + payload);
        return;
    }
    const CString receiverId(ids.receiverId.data(), (int)ids.receiverId.size());
    const CString senderId(ids.senderId.data(), (int)ids.senderId.size());
    if (!SpeaksFrom(senderId, address)) {
        m_log.Note(kService, "chat refused", "sender " + senderId + " is not signed in from " + address);
        return;
    }
    // The payload is forwarded unchanged under the code for delivered messages. DeliverChat notes
    // the reason when the receiver cannot take it.
    DeliverChat(receiverId, CString(kCodeJxxDataOutAll) + payload);
}

void DirectoryServer::OnChatAcknowledgement(const CString& payload, const CString& address)
{
    // The receiver answers, sender ~@ receiver ~@ tag and text: the text after the tag is
    // the message's or an automatic reply. The tag is read only when a greeting may be
    // acknowledged.
    ChatIdsView ids;
    if (PeekChatAcknowledgementIds(payload.str(), ids) < 2) {
        m_log.Note(kService, "chat refused", "an acknowledgement wants two fields before its tag: " + payload);
        return;
    }
    const CString senderId(ids.senderId.data(), (int)ids.senderId.size());
    const CString receiverId(ids.receiverId.data(), (int)ids.receiverId.size());
    // The acknowledgement is accepted only from the machine where the receiver is seated. It is
    // then sent back to the sender named in it.
    if (!SpeaksFrom(receiverId, address)) {
        m_log.Note(kService, "chat refused", "receiver " + receiverId + " is not signed in from " + address);
        return;
    }
    // The acknowledgement of a greeting the server played is kept back: the member named
    // as its sender never sent it. A tag is only the second it was made in, so a message
    // that member sent in the same second bears it too: an acknowledgement repeats its
    // message's text, or carries an automatic reply in its place.
    if (!m_greetings.empty()) {
        ChatAcknowledgement ack;
        ParseChatAcknowledgement(payload, ack);
        // A greeting matches only if it has already been played, has the same sender, receiver and
        // tag, and the acknowledgement was not typed. Its text must also be the greeting's own or
        // an automatic reply, which begins with "@@~". A matching greeting stays in the list.
        for (const Greeting& g : m_greetings)
            if (!g.tag.IsEmpty() && g.from == ack.senderId && g.to == ack.receiverId && !ack.typed && ack.tag == g.tag
                && (ack.text == g.text || ack.text.Left(3) == "@@~")) {
                m_log.Note(kService, "greeting",
                           "acknowledged by " + ack.receiverId + ", kept back: " + ack.tag + ack.text);
                return;
            }
    }
    DeliverChat(senderId, CString(kCodeJxxDataOutAllOk) + payload);
}

void DirectoryServer::OnTransfer(const CString& payload, const CString& address, UINT port)
{
    // payer ~@ payee ~@ kind ~@, then for kind "c" amount ~@ goods ~@
    std::vector<CString> f = EndedFields(payload, kFieldMark);
    // Each refusal is only noted. The payer gets no answer, and neither balance changes.
    auto refuse = [&](const CString& why) {
        m_log.Note(kService, "transfer refused", why + "; nothing answered: " + payload);
    };
    if (f.size() < 3)
        return refuse("too few fields");
    const CString &payerId = f[0], &payeeId = f[1], &kind = f[2];
    Member* payer = m_members.Find(payerId);
    Member* payee = m_members.Find(payeeId);
    if (!payer || !SpeaksFrom(payerId, address))
        return refuse("payer " + payerId + " is not signed in from " + address);
    if (!payee)
        return refuse("unknown payee " + payeeId);
    if (payer == payee)
        return refuse("payer and payee are one member");
    int amount = 0;
    // Kind "b" charges the fixed kChargeAmount and ignores any amount field. Kind "c" needs its
    // own amount in the fourth field.
    if (kind == "b")
        amount = kChargeAmount;
    else if (kind != "c")
        return refuse("unknown kind " + kind);
    else if (f.size() < 4 || !ParseAmount(f[3], amount))
        return refuse("the amount is not a whole number from 1 to 9999");
    long long payerBalance = 0, payeeBalance = 0;
    if (!ParseBalance(payer->balance, payerBalance) || !ParseBalance(payee->balance, payeeBalance))
        return refuse("a balance in the member table is not a number");
    // The payer's balance must cover the amount. A balance of "30" and an amount of 50 is refused,
    // while a payee may already be negative.
    if (payerBalance < amount)
        return refuse("insufficient balance: " + payerId + " has " + payer->balance + " K币, pays " + Number(amount));

    // Both balances are written back as text. Payer "100" and payee "-5" with 20 become "80" and
    // "15", and the statement line records the same amount.
    payer->balance = Number(payerBalance - amount);
    payee->balance = Number(payeeBalance + amount);
    CString goods = kind == "c" && f.size() > 4 ? f[4] : CString();
    CString content = kind == "b" ? CString("洽谈计费") : goods.IsEmpty() ? CString("对话转帐") : "对话转帐：" + goods;
    m_statement.Add(Payment{payerId, payeeId, PaymentAmount(amount), content,
                            CTime::GetCurrentTime().Format("%y-%m-%d %H:%M:%S")});
    m_log.Note(kService, "transfer",
               payerId + " paid " + payeeId + " " + Number(amount) + " K币; balances " + payer->balance + " and "
                   + payee->balance + (IsSignedIn(payeeId) ? "" : "; the payee is not signed in and is not told"));
    // The payer's answer always leaves from port 80, whichever socket the request arrived on. It
    // carries the payer's new balance and the amount.
    Send(*m_port80,
         CString(kCodeSearchGoodIAmOk) + JoinClosedFields({payerId, payeeId, payer->balance, Number(amount)}),
         address, port);
    // The payee is told at his seat only while signed in. Otherwise his new balance waits until he
    // next reads his attributes.
    if (IsSignedIn(payeeId)) {
        const Seat& seat = m_seats[payeeId];
        Send(*m_port80, CString(kCodeSearchGoodGetMem) + JoinClosedFields({payerId, payeeId, payee->balance}),
             seat.address, seat.port);
    }
}

void DirectoryServer::OnProfileUpdate(ServiceSocket& socket, const CString& payload, const CString& address,
                                      UINT port)
{
    // The payload carries the password: the notes name the member and the reason only.
    ProfileUpdate update;
    std::string why;
    if (!ParseProfileUpdate(payload, update, why)) {
        // Only the parser's reason is noted. The payload is kept out of the note because it
        // carries the password.
        m_log.Note(kService, "profile refused", CString(why));
        return;
    }
    Member* member = m_members.Find(update.id);
    if (!member || !SpeaksFrom(update.id, address)) {
        m_log.Note(kService, "profile refused", update.id + " is not signed in from " + address);
        return;
    }
    member->ApplyProfile(update);
    m_log.Note(kService, "profile",
               update.id + " updated" + (update.password.IsEmpty() ? "; password kept" : "; password changed"));
    // The answer carries the member's ID and the public address taken from the update, and goes
    // through the socket the update arrived on.
    Send(socket, kCodeUserRefurbishOk + JoinClosedFields({update.id, update.publicAddress}), address, port);
}

void DirectoryServer::OnStatementQuery(ServiceSocket& socket, const CString& payload, const CString& address,
                                       UINT port)
{
    // start row ~@ page size ~@ WHERE ~@
    std::vector<CString> f = EndedFields(payload, kFieldMark);
    StatementQuery query;
    CString why;
    // The last field must also be closed by the mark. A query with anything after its condition is
    // refused, and every refusal here goes unanswered.
    if (f.size() != 3 || payload.Right(2) != kFieldMark)
        why = "a statement query wants a start row, a page size and a condition";
    else if (!IsDecimal(f[0]) || !IsDecimal(f[1]))
        why = "the start row or the page size is not a number";
    else if (!ParseStatementQuery(f[2], query))
        why = "not a statement condition";
    else if (!SpeaksFrom(query.member, address))
        why = query.member + " is not signed in from " + address;
    if (!why.IsEmpty()) {
        m_log.Note(kService, "statement refused", why + ": " + payload);
        return;
    }
    std::vector<const Payment*> found = m_statement.Select(query);
    // The page is built from the payments found, starting at the given row and holding the given
    // number of rows. It goes back as one datagram.
    CString page = StatementPage(found, AfxAtoi(f[0]), AfxAtoi(f[1]));
    m_log.Note(kService, "statement",
               CString(query.income ? "income of " : "expense of ") + query.member + " on " + query.day + ": "
                   + Number((long long)found.size()) + " payments, from row " + f[0]);
    Send(socket, page, address, port);
}

void DirectoryServer::SendGreetings(const CString& id)
{
    for (Greeting& g : m_greetings) {
        // Greetings for other members, and greetings already played, are skipped. A greeting whose
        // sender is not in the member table stays queued with an empty tag.
        if (g.to != id || !g.tag.IsEmpty())
            continue;
        const Member* from = m_members.Find(g.from);
        if (!from)
            continue;
        // A tag as a chat window makes it for the first message of a second.
        g.tag = "[" + CTime::GetCurrentTime().Format("%y%m%d%H%M%S") + "]";
        // The greeting goes out as an ordinary chat message in mode "4", under the sender's name
        // and server. Its acknowledgement is then caught in OnChatAcknowledgement.
        if (DeliverChat(id, CString(kCodeJxxDataOutAll)
                                + FormatChatMessage(ChatMessage{"4", g.to, g.from, from->name, from->server, g.tag,
                                                                g.text})))
            m_log.Note(kService, "greeting", "from " + g.from + " to " + g.to);
    }
    for (auto it = m_commentAnswers.begin(); it != m_commentAnswers.end();) {
        // Answers for a member who is not signed in, for instance one held offline, stay queued
        // for a later sign-in.
        if (it->first != id || !IsSignedIn(id)) {
            ++it;
            continue;
        }
        const Seat& seat = m_seats[id];
        // A true entry sends the success code and a false one sends the error code. Either way the
        // entry is erased once it has been sent.
        CString answer = it->second ? kCodeLeaveWordsData2Ok : kCodeLeaveWordsDaError;
        Send(*m_port80, answer, seat.address, seat.port);
        m_log.Note(kService, "comment answer", answer + " to " + id);
        it = m_commentAnswers.erase(it);
    }
}

void DirectoryServer::OnPublish(ServiceSocket& socket, const CString& payload, const CString& address, UINT port)
{
    // The card's fields after the owner and the key, in their order on the wire.
    static const char* const kFields[17] = {"classify",   "city",  "psname",  "tradeway", "psstreet", "netadd",
                                            "psaddress",  "psconfigure", "price", "content", "deletedate",
                                            "name",       "pstel", "coname",  "mail",     "psusersay", "star"};
    // The continuation keys the card by the first confirmation's date, then its ID.
    const bool continuation = socket.LocalPort() == 83;
    const int head = continuation ? 3 : 2;
    std::vector<CString> f;
    CString rest;
    if (!CutFields(payload, head + 17, f, rest) || !rest.IsEmpty()) {
        m_log.Note(kService, "publish refused", "a card wants " + Number(head + 17) + " fields: " + payload);
        return;
    }
    const CString& owner = f[0];
    const CString& psId = f[(size_t)head - 1];
    int dash = psId.Find('-');
    CString slot = dash < 0 ? CString() : psId.Mid(dash + 1);
    // The psID must be the owner's ID, a dash and a slot from 0 to 17. "12345-3" passes for owner
    // "12345", while "12345-18" and "54321-3" are refused.
    if (dash < 0 || psId.Left(dash) != owner || !IsDecimal(slot) || AfxAtoi(slot) > 17) {
        m_log.Note(kService, "publish refused", "not a card of its sender: " + psId);
        return;
    }
    if (!SpeaksFrom(owner, address)) {
        m_log.Note(kService, "publish refused", owner + " is not signed in from " + address);
        return;
    }
    CString date;
    if (continuation) {
        auto it = m_publishDates.find(psId);
        // A continuation must repeat the exact date the first part was answered with. The date is
        // then erased, so each first part can be confirmed only once.
        if (it == m_publishDates.end() || it->second != f[1]) {
            m_log.Note(kService, "publish refused", "a continuation without its first part: " + psId);
            return;
        }
        date = it->second;
        m_publishDates.erase(it);
    } else {
        date = CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
        // A first part records its date. Another first part with the same psID replaces the date,
        // and only the newest one is accepted in the continuation.
        m_publishDates[psId] = date;
    }
    Card card;
    card.fields["psID"] = psId;
    for (int i = 0; i < 17; ++i)
        card.fields[kFields[i]] = f[(size_t)(head + i)];
    // A system card for another member is delivered to him under an ID of the server's:
    // slot 17 holds only the sender's last one.
    const bool delivery = slot == "17" && !card.Addressee().IsEmpty();
    // A private card is kept for its sender alone: none is planted in another's list.
    if (delivery && card.Get("classify").Find("E卡藏") == 0 && card.Addressee() != owner) {
        m_log.Note(kService, "publish refused", "a private card for another member: " + psId);
        return;
    }
    if (delivery) {
        CString& kept = m_deliveries[psId];
        // A first part takes a fresh delivery ID, and its continuation reuses it. A continuation
        // with nothing kept takes a fresh one of its own.
        if (!continuation || kept.IsEmpty())
            kept = NextDeliveryId();
        card.fields["psID"] = kept;
        card.sender = owner;
        m_log.Note(kService, "deliver", psId + " to " + card.Addressee() + " as " + kept);
        if (continuation)
            m_deliveries.erase(psId);
    }
    // A leading "-" only says where the member's card stands; the price is the rest.
    CString price = card.Get("price");
    // "-30" is stored as "30". The dash is only a placing hint and does not make the price
    // negative.
    if (price.Left(1) == "-")
        card.fields["price"] = price.Mid(1);
    // Default fields are set here: the street between slashes, the publish date, and a click count
    // of 0, which OnCardClick later raises.
    card.fields["psattrib1"] = "/" + card.Get("psstreet") + "/";
    card.fields["psresetdate"] = date;
    card.fields["clicknum"] = "0";
    m_cards.Publish(std::move(card), (long long)CTime::GetCurrentTime().GetTime());
    m_log.Note(kService, "publish", psId + (continuation ? " confirmed" : " stored"));
    // The answer names the psID the client sent, never the delivery ID the card was stored under.
    Send(socket, kCodePsmDataPublishOk + JoinClosedFields({psId, date}), address, port);
}

CString DirectoryServer::NextDeliveryId()
{
    // "a" and six digits, after every such ID in the store (the data file holds some).
    for (const Card& c : m_cards.Cards()) {
        CString id = c.Get("psID");
        if (id.Left(1) == "a" && IsDecimal(id.Mid(1)))
            m_lastDelivery = std::max<long long>(m_lastDelivery, AfxAtoi(id.Mid(1)));
    }
    CString id;
    // Six digits, zero-padded: if the highest stored ID is "a000041", the next is "a000042". IDs
    // past 999999 simply grow longer.
    id.Format("a%06lld", ++m_lastDelivery);
    return id;
}

void DirectoryServer::OnRecordManage(ServiceSocket& socket, const CString& payload, const CString& address, UINT port)
{
    std::vector<CString> f;
    CString rest;
    // The request must be exactly a card ID and a one-character operation, each closed by the
    // mark.
    if (!CutFields(payload, 2, f, rest) || !rest.IsEmpty() || f[1].GetLength() != 1) {
        m_log.Note(kService, "publish refused", "a record request wants a card and one operation: " + payload);
        return;
    }
    const CString& psId = f[0];
    const char op = f[1][0];
    // The owner manages his cards; the addressee of a card may delete it, and a delivered
    // card has no owner but its sender and is never ranked.
    const Card* stored = m_cards.Find(psId);
    const bool delivered = psId.Left(1) == "a";
    int dash = psId.Find('-');
    // A delivered card, whose ID starts with "a", belongs to its stored sender. Any other card
    // belongs to the ID before its dash, and a dash at position 0 gives no owner.
    bool allowed = delivered ? stored && SpeaksFrom(stored->sender, address)
                             : dash > 0 && SpeaksFrom(psId.Left(dash), address);
    // The addressee of a card may only delete it. The same leave is not granted for ranking.
    if (!allowed && op == '2' && stored && !stored->Addressee().IsEmpty())
        allowed = SpeaksFrom(stored->Addressee(), address);
    // Delivered cards may only be deleted. Requests to rank them are refused even from their
    // sender.
    if (!allowed || (delivered && op != '2')) {
        m_log.Note(kService, "publish refused",
                   "not a card that a member signed in from " + address + " may manage so: " + payload);
        return;
    }
    if (op == '0' || op == '1') {
        Card* card = m_cards.Find(psId);
        if (!card) {
            m_log.Note(kService, "publish refused", "no such card: " + psId);
            return;
        }
        // "0" puts the card on top and "1" takes it off.
        card->top = op == '0';
    } else if (op == '2') {
        // A deletion takes two requests: the first to port 80, the same again to port 83.
        if (socket.LocalPort() != 83) {
            // The first step only marks the card for deletion. It is answered at once, but the
            // card stays until the same request reaches port 83.
            m_pendingDeletions.insert(psId);
        } else if (!m_pendingDeletions.erase(psId)) {
            m_log.Note(kService, "publish refused", "a deletion's second step without its first: " + psId);
            return;
        } else {
            m_cards.Remove(psId);
        }
    } else {
        m_log.Note(kService, "publish refused", "unknown operation: " + payload);
        return;
    }
    // The answer repeats the operation character and then the card ID, with no mark between them.
    m_log.Note(kService, "record", f[1] + " " + psId);
    Send(socket, kCodeUserRecordManOk + f[1] + psId, address, port);
}

void DirectoryServer::OnSaveLists(const CString& payload, const CString& address)
{
    // member ID ~@ group-list text, "]]", friend entries
    int mark = payload.Find(kFieldMark);
    // Everything before the first mark is the member ID. Without a mark the whole payload is taken
    // as the ID, and the request is then refused.
    CString id = mark < 0 ? payload : payload.Left(mark);
    Member* member = m_members.Find(id);
    if (mark < 0 || !member || !SpeaksFrom(id, address)) {
        m_log.Note(kService, "lists refused", "not a member signed in from " + address + ": " + id);
        return;
    }
    CString lists = payload.Mid(mark + 2);
    // The lists are stored by the member record itself. No datagram answers a save, whether it is
    // refused or stored.
    if (!member->SaveLists(lists)) {
        m_log.Note(kService, "lists refused",
                   id + ": no \"]]]]\" between groups and friends, a line break, or over "
                       + Number(kMaxListsBytes) + " bytes: " + Number(lists.GetLength()) + " bytes");
        return;
    }
    m_log.Note(kService, "lists saved",
               id + ": groups " + Number(member->groups.GetLength()) + " bytes, friends "
                   + Number(member->friends.GetLength()) + " bytes");
}

void DirectoryServer::OnCategoryRight(const CString& payload, const CString& address)
{
    // applicant ~@ position ~@ bit ~@
    std::vector<CString> f = EndedFields(payload, kFieldMark);
    auto refuse = [&](const CString& why) { m_log.Note(kService, "rights refused", why + ": " + payload); };
    if (f.size() != 3 || !IsDecimal(f[1]) || !IsDecimal(f[2]))
        return refuse("expected applicant, position and bit");
    Member* applicant = m_members.Find(f[0]);
    if (!applicant)
        return refuse("unknown applicant " + f[0]);
    const int position = AfxAtoi(f[1]), bit = AfxAtoi(f[2]);
    CString key = CategoryRightKey(position, bit);
    if (key.IsEmpty())
        return refuse("not the right of a category");
    // The datagram names no granter: he is the member signed in from its address, and
    // he must lead the category or be an administrator.
    CString granter;
    // Every member seated at the datagram's address is considered. If several qualify, the last
    // one in seat order is named in the note, but that does not change the grant.
    for (const auto& [id, seat] : m_seats)
        if (seat.address == address && m_members.Find(id) && (IsAdministrator(id) || id == key.Right(6)))
            granter = id;
    if (granter.IsEmpty())
        return refuse("nobody signed in from " + address + " leads " + key + " or is an administrator");
    applicant->GrantCategoryRight(position, bit);
    m_log.Note(kService, "rights",
               granter + " let " + applicant->id + " publish in " + key + "; attributes " + applicant->attributes);
}

void DirectoryServer::OnLeaveWordPoll(ServiceSocket& socket, const CString& payload, const CString& address,
                                      UINT port)
{
    CardQuery query;
    std::string error;
    if (!CardQuery::Parse(payload, query, error)) {
        m_log.Note(kService, "poll refused", CString(error) + ": " + payload);
        return;
    }
    // The query names the member, but only the members signed in from the poll's address
    // learn about their own messages.
    std::set<CString> askers;
    // The member named in the query does not decide who learns of messages. Only members seated at
    // the poll's address count.
    for (const auto& [id, seat] : m_seats)
        if (seat.address == address && IsSignedIn(id) && m_members.Find(id))
            askers.insert(id);
    m_cards.Expire((long long)CTime::GetCurrentTime().GetTime());
    size_t waiting = 0;
    for (const Card* c : m_cards.Select(query, CardSort::Taxis, [this](const CString& id) { return IsSignedIn(id); }))
        waiting += askers.count(c->Addressee());
    m_log.Note(kService, "poll", Number((long long)waiting) + " for the members at " + address);
    // The client is answered only when messages wait. Silence means there are none.
    if (waiting > 0)
        Send(socket, CString(kCodeIfHaveLeaveWorOk), address, port);
}

void DirectoryServer::OnLeaveWordRead(const CString& psId, const CString& address)
{
    Card* card = m_cards.Find(psId);
    // Only the addressee, seated at this address, may mark a card as read. Nothing is answered
    // either way.
    if (!card || card->Addressee().IsEmpty() || !SpeaksFrom(card->Addressee(), address)) {
        m_log.Note(kService, "read refused", "not a message for a member signed in from " + address + ": " + psId);
        return;
    }
    card->fields["mail"] = "m_read_";
    m_log.Note(kService, "read", psId + " by " + card->Addressee());
}

void DirectoryServer::OnCardEdit(ServiceSocket& socket, const CString& payload, const CString& address, UINT port)
{
    std::vector<CString> f;
    CString rest;
    if (!CutFields(payload, 3, f, rest) || !rest.IsEmpty()) {
        m_log.Note(kService, "edit refused", "a change wants a card, a title and a text: " + payload);
        return;
    }
    // The edit needs three fields: card ID, title and text.
    const Card* card = m_cards.Find(f[0]);
    // A delivered card is its sender's to change only when he keeps it for himself.
    const bool allowed = card && SpeaksFrom(card->OwnerId(), address)
        && (card->sender.IsEmpty() || card->Addressee() == card->sender);
    if (!allowed) {
        m_log.Note(kService, "edit refused", "not a card a member signed in from " + address + " may change: " + f[0]);
        return;
    }
    // The change is kept until it is confirmed. A second request for the same card replaces the
    // earlier one that has not yet been confirmed.
    m_pendingEdits[f[0]] = PendingEdit{address, f[1], f[2]};
    m_log.Note(kService, "edit", f[0] + " waits");
    Send(socket, kCodeVrmEditPsIDNeiok1 + JoinClosedFields({f[0]}), address, port);
}

void DirectoryServer::OnCardEditConfirm(ServiceSocket& socket, const CString& payload, const CString& address,
                                        UINT port)
{
    std::vector<CString> f;
    CString rest;
    // f[0] is read only when the cut succeeded, so a payload without a mark finds no pending edit.
    auto it = CutFields(payload, 1, f, rest) && rest.IsEmpty() ? m_pendingEdits.find(f[0]) : m_pendingEdits.end();
    Card* card = it == m_pendingEdits.end() ? nullptr : m_cards.Find(it->first);
    // The confirmation must come from the address that asked for the change, and the owner must
    // still be seated there.
    if (!card || it->second.address != address || !SpeaksFrom(card->OwnerId(), address)) {
        m_log.Note(kService, "edit refused", "a change's second step without its first: " + payload);
        return;
    }
    // The title goes into psconfigure and the text into content. The pending change is then
    // erased, so it applies only once.
    card->fields["psconfigure"] = it->second.title;
    card->fields["content"] = it->second.text;
    m_log.Note(kService, "edit", it->first + " changed");
    m_pendingEdits.erase(it);
    Send(socket, CString(kCodeVrmEditPsIDNeiC1), address, port);
}

void DirectoryServer::OnCardClick(const CString& payload, const CString& address)
{
    std::vector<CString> f;
    CString rest;
    Card* card = CutFields(payload, 1, f, rest) && rest.IsEmpty() ? m_cards.Find(f[0]) : nullptr;
    // Only a member's client counts, so that no stray datagram ranks a card.
    bool fromMember = false;
    for (const auto& [id, seat] : m_seats)
        fromMember = fromMember || (seat.address == address && IsSignedIn(id) && m_members.Find(id));
    if (!card || !fromMember) {
        m_log.Note(kService, "click refused",
                   (card ? "nobody is signed in from " + address : CString("no such card")) + ": " + payload);
        return;
    }
    CString& count = card->fields["clicknum"];
    // A count that is not decimal starts again from 0: "7" becomes "8", and "" becomes "1".
    count = Number((IsDecimal(count) ? (long long)AfxAtoi(count) : 0LL) + 1);
    m_log.Note(kService, "click", f[0] + " " + count);
}

void DirectoryServer::OnBusinessTalk(const CString& payload, const CString& address)
{
    // owner ~@, then the pushed card's 20 fields, the first the asker's ID + "-17"
    const int kPushedFields = 20;
    std::vector<CString> f;
    CString rest;
    if (!CutFields(payload, 1 + kPushedFields, f, rest) || !rest.IsEmpty()) {
        m_log.Note(kService, "business talk refused",
                   "a business talk wants the owner and " + Number(kPushedFields) + " fields: " + payload);
        return;
    }
    const CString& owner = f[0];
    const CString& card = f[1];
    // The asker is the card ID without its "-17" ending: "12345-17" gives "12345". Any other
    // ending leaves the asker empty and the request is refused.
    CString asker = card.Right(3) == "-17" ? card.Left(card.GetLength() - 3) : CString();
    if (asker.IsEmpty() || !SpeaksFrom(asker, address)) {
        m_log.Note(kService, "business talk refused", "not from the member its card names: " + card);
        return;
    }
    const char* why = nullptr;
    if (!m_members.Find(owner))
        why = "unknown owner";
    else if (!IsSignedIn(owner))
        why = m_seats.count(owner) ? "held offline" : "not signed in";
    if (why) {
        m_log.Note(kService, "business talk dropped", asker + " to " + owner + ": " + why);
        return;
    }
    const Seat& seat = m_seats[owner];
    // The owner field and its two-byte mark are cut off, and the owner gets the pushed card's 20
    // fields as they came. For owner "10001" that means from the eighth byte on.
    Send(*m_port83, kCodeGetPsToOnlineOk + payload.Mid(owner.GetLength() + 2), seat.address, seat.port);
    m_log.Note(kService, "business talk", asker + " to " + owner + " about " + f[(size_t)kPushedFields]);
}

bool DirectoryServer::OfferedFrom(const CString& address, const CString& receiver) const
{
    // True when a recorded offer to this receiver has a sender seated at this address, which marks
    // the datagram as coming from the file's sender.
    for (const auto& [sender, to] : m_fileOffers)
        if (to == receiver && SpeaksFrom(sender, address))
            return true;
    return false;
}

bool DirectoryServer::OfferedTo(const CString& address, const CString& sender) const
{
    // The mirror test: some offer from this sender has a receiver seated at this address, which
    // marks the datagram as coming from the file's receiver.
    for (const auto& [from, receiver] : m_fileOffers)
        if (from == sender && SpeaksFrom(receiver, address))
            return true;
    return false;
}

void DirectoryServer::OnFileOffer(const CString& payload, const CString& address, UINT port)
{
    DeliveredFileOffer offer;
    if (!ParseFileOffer(payload, offer)) {
        m_log.Note(kService, "file refused", "an offer wants six fields: " + payload);
        return;
    }
    if (!SpeaksFrom(offer.senderId, address)) {
        m_log.Note(kService, "file refused", "sender " + offer.senderId + " is not signed in from " + address);
        return;
    }
    // The receiver learns where the server saw the offer come from: the sender's
    // program, which he answers there unless his own transport table says otherwise.
    offer.senderAddress = address;
    offer.senderPortText = Number(port);
    // The offer is recorded only once DeliverChat accepts it. An offer to a receiver who is
    // unknown, not signed in or held offline leaves no pairing for later envelopes.
    if (!DeliverChat(offer.receiverId, DeliveredFileOfferDatagram(offer), "file dropped"))
        return;
    m_fileOffers.insert({offer.senderId, offer.receiverId});
    // The service network is only mentioned in the note and does not affect delivery.
    const bool onNetwork = m_serverNetwork.count(address) > 0;
    m_log.Note(kService, "file offer",
               offer.senderId + " offers " + offer.receiverId + " " + offer.fileName + " (" + offer.sizeText
                   + " bytes) from " + address + ":" + Number(port) + ", LAN address " + offer.senderLanAddress
                   + (onNetwork ? ", on the service network" : ", not on the service network"));
}

void DirectoryServer::OnCallBackRequest(const CString& payload, const CString& address, UINT port)
{
    // sender ~@: the receiver asks the sender to call him back where he asked from.
    std::vector<CString> f;
    CString rest;
    // Only a receiver of an offer from that sender, seated at this address, may ask for a call
    // back. When the payload has no mark, f stays empty and the test stops before f[0] is read.
    if (!CutFields(payload, 1, f, rest) || !OfferedTo(address, f[0])) {
        m_log.Note(kService, "file refused",
                   "a call back not from a member " + (f.empty() ? CString("?") : f[0]) + " offered a file at "
                       + address + ": " + payload);
        return;
    }
    // The sender is told the requester's address and port as this server sees them, closed as
    // three fields.
    DeliverChat(f[0], CString(kCodePleaseSetStreet) + JoinClosedFields({f[0], address, Number(port)}),
                "file dropped");
}

void DirectoryServer::OnFileEnvelope(const CString& text, const CString& address)
{
    // code, member ID ~@ inner datagram, passed on whole under the code's answer: the inner
    // bytes are never read as text (a block's data may hold "~@", a zero byte or a word the
    // chat would not carry).
    const std::string& bytes = text.str();
    RelayEnvelopeView envelope;
    const bool whole = PeekRelayEnvelope(bytes, envelope);
    // Data from the sender names the receiver, and data from the receiver names the sender. The
    // matching offer test follows from that.
    const bool fromSender = envelope.code == kCodeFileCommandData;
    const CString id(envelope.memberId.data(), (int)envelope.memberId.size());
    if (!whole || id.IsEmpty() || !(fromSender ? OfferedFrom(address, id) : OfferedTo(address, id))) {
        m_log.Note(kService, "file refused",
                   text.Left(kCodeLength) + " for " + id + " not from a member of a file offer at " + address);
        return;
    }
    std::string relayed;
    relayed.reserve(bytes.size());
    // The answer code replaces only the leading code. The member ID, its mark and the inner
    // datagram follow byte for byte from kCodeLength on.
    relayed.append(fromSender ? kCodeFileCommandDataOk : kCodeReceiveFileCommOk).append(bytes, kCodeLength);
    // The relayed envelope goes to the named member's seat through port 83. If it cannot be
    // delivered, a "file dropped" note records why.
    DeliverChat(id, CString(std::move(relayed)), "file dropped");
}

} // namespace standin
