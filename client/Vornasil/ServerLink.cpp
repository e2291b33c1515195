// The server send routine and the service's fixed names.
#include "ServerLink.h"

#include <string_view>

#include "CommandDatagram.h"
#include "afxsock.h"
#include "dgramSocket.h"

namespace {
// The words no datagram to the server may carry.
const char* const kBannedWords[3] = {"赌博网", "卖毒品", "买枪支"};

// Every datagram to the server is looked through, so the common case goes first: bytes that
// hold none of a word's bytes anywhere cannot hold the word. Only bytes found are looked at
// character by character, where a word that begins on a character's second byte is no word.
bool HoldsBannedBytes(std::string_view bytes)
{
    for (const char* word : kBannedWords)
        if (bytes.find(word) != std::string_view::npos && CString(bytes.data(), (int)bytes.size()).Find(word) >= 0)
            return true;
    return false;
}

} // namespace

BOOL HoldsBannedWord(const CString& text)
{
    return HoldsBannedBytes(std::string_view(text, (size_t)text.GetLength())) ? TRUE : FALSE;
}

CString ServerAddress()
{
    // Answered from the layer's cache, which looks the name up again every few seconds
    // on a thread of its own: a changed hosts entry takes effect soon, and the hub never
    // waits on the resolver while it checks or sends a datagram.
    CString address;
    if (!platform::ResolveHostCached(kServerHost, address))
        address.Empty();
    return address;
}

ServerLink::~ServerLink()
{
    Close();
}

ServerLink& ServerLink::operator=(ServerLink&& other) noexcept
{
    if (this != &other) {
        Close();
        m_pSocket = other.m_pSocket;
        other.m_pSocket = nullptr;
    }
    return *this;
}

void ServerLink::Attach(CDgramSocket* socket)
{
    if (socket != m_pSocket)
        Close();
    m_pSocket = socket;
}

void ServerLink::Close()
{
    delete m_pSocket;
    m_pSocket = nullptr;
}

bool ServerLink::Send(const CString& text, UINT port, const CString& address) const
{
    return m_pSocket && SendText(*m_pSocket, text, port, address) != SOCKET_ERROR;
}

bool ServerLink::SendToServer(const CString& text, int port, const CString& host) const
{
    (void)host;
    return !HoldsBannedWord(text) && RelayToServer(text, port);
}

bool ServerLink::SendToServer(const char* datagram, int length, int port) const
{
    return length >= 0 && !HoldsBannedBytes(std::string_view(datagram, (size_t)length))
           && RelayToServer(datagram, length, port);
}

bool ServerLink::AnswerServer(const CString& text, int port, const CString& serverAddress) const
{
    return !HoldsBannedWord(text) && !serverAddress.IsEmpty() && Send(text, (UINT)port, serverAddress);
}

bool ServerLink::StoreOnServer(const CString& datagram, int port) const
{
    return RelayToServer(datagram, port);
}

CString ServerLink::NotSentText(const CString& datagram) const
{
    if (HoldsBannedWord(datagram))
        return "提示：内容含有禁止发送的词语，提交失败！";
    return m_pSocket ? CString("提示：网络不通，提交失败！") : CString();
}

bool ServerLink::RelayToServer(const CString& datagram, int port) const
{
    return RelayToServer(datagram, datagram.GetLength(), port);
}

bool ServerLink::RelayToServer(const char* datagram, int length, int port) const
{
    if (!m_pSocket)
        return false;
    CString server = ServerAddress();
    return !server.IsEmpty() && m_pSocket->SendTo(datagram, length, (UINT)port, server) != SOCKET_ERROR;
}

BOOL IsServerAddress(const CString& address)
{
    CString server = ServerAddress();
    return !server.IsEmpty() && server == address;
}

CString ServicePage(const char* path)
{
    return CString("http://") + kWebHost + path;
}
