// The file receiver's plain rules.
#include "ReceiverRules.h"

#include <cstdlib>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "FileOfferNotice.h"

namespace {

// A decimal number from a field: its leading digits; 0 when there are none or when they
// make a number too large for 32 bits, which is no size and no port.
unsigned LeadingNumber(const CString& text)
{
    unsigned long long value = 0;
    for (char c : text.str()) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (unsigned)(c - '0');
        if (value > 0xffffffffull)
            return 0;
    }
    return (unsigned)value;
}

bool IsServerAddress(const CString& address, const std::vector<CString>& serverAddresses)
{
    if (address.IsEmpty())
        return false;
    for (const CString& s : serverAddresses)
        if (s == address)
            return true;
    return false;
}

// The text up to and including the third ".", or the whole text.
std::string LanPrefix(const std::string& address)
{
    int dots = 0;
    for (size_t i = 0; i < address.size(); ++i)
        if (address[i] == '.' && ++dots == 3)
            return address.substr(0, i + 1);
    return address;
}

} // namespace

IncomingFileRecord ParseIncomingFileRecord(const CString& text)
{
    const FileOfferRecord fields = ParseFileOfferRecord(text);
    IncomingFileRecord r;
    r.peerAddress = fields.senderAddress;
    unsigned port = LeadingNumber(fields.senderPortText);
    r.peerPort = port > 0xffff ? 0 : (int)port;
    r.fileName = fields.fileName;
    unsigned size = LeadingNumber(fields.sizeText);
    // No sender offers more; a larger number is not a file this program takes.
    r.fileSize = size > kLargestSendableFile ? 0 : size;
    r.peerName = fields.senderName;
    r.senderLanAddress = fields.senderLanAddress;
    r.hubAddress = fields.hubAddress;
    r.publicAddress = fields.publicAddress;
    r.peerId = fields.senderId;
    return r;
}

const char* TransportName(Transport t)
{
    switch (t) {
    case Transport::Direct:
        return "direct";
    case Transport::Lan:
        return "lan";
    case Transport::CallBack:
        return "callback";
    case Transport::Relay:
        return "relay";
    }
    return "";
}

Transport ChooseTransport(const CString& sp, const CString& sl, const CString& op, const CString& ol,
                          const std::vector<CString>& serverAddresses)
{
    const bool receiverPlain = op == ol; // the receiver is seen as it is
    const bool receiverOnServerNet = receiverPlain && IsServerAddress(op, serverAddresses);
    if (sp == sl) {
        if (!IsServerAddress(sp, serverAddresses))
            return Transport::Direct;
        if (!receiverPlain)
            return Transport::Relay;
        return receiverOnServerNet ? Transport::Lan : Transport::CallBack;
    }
    if (receiverPlain)
        return receiverOnServerNet ? Transport::Relay : Transport::CallBack;
    return SameLanPrefix(sl, ol) ? Transport::Lan : Transport::Relay;
}

bool SameLanPrefix(const CString& a, const CString& b)
{
    return LanPrefix(a.str()) == LanPrefix(b.str());
}

std::vector<CString> ParseServerAddresses(const CString& setting)
{
    std::vector<CString> out;
    std::string item;
    for (char c : setting.str() + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!item.empty())
                out.emplace_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return out;
}

CString SaveDialogDefaultName(const CString& offered)
{
    const char* s = offered;
    const int n = offered.GetLength();
    // The last part after a separator, found on character starts only: a lead byte whose
    // next byte is no trail stands alone, and that next byte is read as itself.
    int start = 0;
    for (int i = 0; i < n; i += AfxGbkCharWidth(s, n, i)) {
        char c = s[i];
        if (c == '\\' || c == '/' || c == ':')
            start = i + 1;
    }
    std::string name;
    for (int i = start; i < n;) {
        int width = AfxGbkCharWidth(s, n, i);
        unsigned char c = (unsigned char)s[i];
        // A lead byte without its trail is dropped, and so are control bytes.
        if (width == 2)
            name.append(s + i, 2);
        else if (c >= 0x20 && c != 0x7f && !(c >= 0x81 && c <= 0xfe))
            name += (char)c;
        i += width;
    }
    size_t dots = name.find_first_not_of(". ");
    name = dots == std::string::npos ? std::string() : name.substr(dots);
    if (name.empty())
        return CString("接收文件");
    return CString(name);
}
