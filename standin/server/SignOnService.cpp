// The local sign-in service.
#include "SignOnService.h"

#include "StandinText.h"
#include "WireCodes.h"

namespace standin {

namespace {

// The service name under which this socket's datagrams and notes are logged.
const char kService[] = "signon";

// The friend-list text without the entries of the service's administrator accounts.
CString FriendsWithoutAdmins(const CString& friends)
{
    // "]]", then per friend ID "]" name "]" server "]" kind "]" marks "]]": after the
    // opening pair, the "]"-separated pieces come in sixes, the sixth always empty.
    CString body = friends.Find("]]") == 0 ? friends.Mid(2) : friends;
    // Each friend splits into six pieces: for "A]B]C]D]E]]F]G]H]I]J]]" the pieces are A to E, "",
    // F to J, "", and one more "" after the final "]".
    std::vector<CString> pieces = SplitText(body, "]");
    // The result opens with "]]" whether or not the stored text did.
    CString out = "]]";
    // A trailing group of fewer than six pieces, such as the lone "" after the last friend, is not
    // copied.
    for (size_t i = 0; i + 6 <= pieces.size(); i += 6) {
        if (pieces[i] == "000002" || pieces[i] == "200302")
            continue;
        // Writes the first five pieces, each followed by "]", and closes the entry with a second
        // "]", the same shape as it was read.
        for (size_t k = 0; k < 5; ++k)
            out += pieces[i + k] + "]";
        out += "]";
    }
    return out;
}

} // namespace

bool ParseSignOnVariant(const std::string& name, SignOnVariant& out)
{
    // On an unknown name out is left unchanged.
    if (name == "normal")
        out = SignOnVariant::Normal;
    else if (name == "silent")
        out = SignOnVariant::Silent;
    else if (name == "no-admin")
        out = SignOnVariant::NoAdmin;
    else if (name == "no-separator")
        out = SignOnVariant::NoSeparator;
    else
        return false;
    return true;
}

CString SignOnAnswer(const Member& member, SignOnVariant variant)
{
    CString lists;
    switch (variant) {
    // OnDatagram returns before asking for a Silent answer, so this case serves direct callers
    // only.
    case SignOnVariant::Silent: return CString();
    case SignOnVariant::Normal: lists = member.groups + member.friends; break;
    case SignOnVariant::NoAdmin: lists = member.groups + FriendsWithoutAdmins(member.friends); break;
    case SignOnVariant::NoSeparator: lists = member.friends; break;
    }
    // For member "000001" with password "pw" under Normal this gives the code, then
    // "000001]]pw]]", then the group text followed by the friend text.
    return CString(kCodeGoToSystemNowOk) + member.id + "]]" + member.password + "]]" + lists;
}

SignOnService::SignOnService(const Member& member, SignOnVariant variant, DatagramLog& log)
    : m_member(member), m_variant(variant), m_log(log)
{
}

bool SignOnService::Start(const CString& address)
{
    m_socket = std::make_unique<ServiceSocket>(
        kService, m_log, [this](ServiceSocket& s, const CString& text, const CString& addr, UINT port) {
            OnDatagram(s, text, addr, port);
        });
    // A second Start replaces the socket, closing the one bound before.
    return m_socket->Open(address, 81);
}

void SignOnService::OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port)
{
    CString code, payload;
    // Datagrams shorter than 20 bytes or with another code get no answer; the socket has already
    // logged them as received.
    if (!SplitDatagram(text, code, payload) || code != kCodeGoToSystemNow)
        return;
    if (m_variant == SignOnVariant::Silent) {
        m_log.Note(kService, "silent", "no answer to " + address);
        return;
    }
    // The answer goes back to the very address and port the request came from.
    socket.SendText(SignOnAnswer(m_member, m_variant), address, port);
}

} // namespace standin
