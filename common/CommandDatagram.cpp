// The command datagram and its field cutters.
#include "CommandDatagram.h"
#include "WireCodes.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

bool CommandDatagram::Parse(const char* bytes, int length, CommandDatagram& out)
{
    if (!bytes || length < kCommandCodeLength)
        return false;
    CString code(bytes, kCommandCodeLength);
    const void* nul = CarriesBinary(code) ? nullptr : std::memchr(bytes, '\0', (size_t)length);
    int textLength = nul ? (int)((const char*)nul - bytes) : length;
    if (textLength < kCommandCodeLength)
        return false;
    out.code = std::move(code);
    out.payload = CString(bytes + kCommandCodeLength, textLength - kCommandCodeLength);
    return true;
}

bool CarriesBinary(const CString& code)
{
    // Asked of every datagram a program reads: the tunnel's codes begin with 'f' or 'r',
    // and nearly every other code is told apart by its first byte.
    const std::string_view c = code.str();
    if (c.empty() || (c[0] != 'f' && c[0] != 'r'))
        return false;
    return c == kCodeFileCommandData || c == kCodeReceiveFileComm || c == kCodeFileCommandDataOk
        || c == kCodeReceiveFileCommOk;
}

bool ReceiveCommandDatagram(CAsyncSocket& socket, CommandDatagram& out, CString& address, UINT& port)
{
    char buffer[kDatagramBufferSize];
    int n = socket.ReceiveFrom(buffer, kDatagramBufferSize, address, port);
    if (n == SOCKET_ERROR || n < kCommandCodeLength)
        return false;
    return CommandDatagram::Parse(buffer, n, out);
}

bool ReceiveCommandDatagram(CAsyncSocket* socket, ReceivedDatagram& out)
{
    return socket && ReceiveCommandDatagram(*socket, out, out.address, out.port);
}

int SendText(CAsyncSocket& socket, const CString& text, UINT port, const CString& address)
{
    return socket.SendTo((const char*)text, text.GetLength(), port, address);
}

int FindMark(std::string_view text, const char* mark, int start)
{
    if (!mark)
        return -1;
    const char* s = text.data();
    const int length = (int)text.size();
    const int n = (int)std::strlen(mark);
    if (start < 0)
        start = 0;
    // The string's search ends at the text's first NUL, and finds nothing from beyond it.
    if (start > length || (start > 0 && std::memchr(s, '\0', (size_t)start)))
        return -1;
    // A mark holds no NUL, so one that matches lies wholly before the first; and a NUL is
    // never the second byte of a character, so the walk steps through the characters the
    // string's search steps through.
    int i = start;
    for (; i < length && s[i] != '\0'; i += AfxGbkCharWidth(s, length, i))
        if (length - i >= n && (n == 0 || s[i] == mark[0]) && std::memcmp(s + i, mark, (size_t)n) == 0)
            return i;
    return n == 0 ? i : -1;
}

bool SplitAtFirst(const CString& text, const char* mark, CString& head, CString& tail)
{
    int at = text.Find(mark);
    if (at < 0) {
        head.Empty();
        tail = text;
        return false;
    }
    head = text.Left(at);
    tail = text.Mid(at + (int)std::strlen(mark));
    return true;
}

CString JoinFields(std::initializer_list<CString> fields)
{
    CString text;
    bool first = true;
    for (const CString& field : fields) {
        if (!first)
            text += kFieldMark;
        text += field;
        first = false;
    }
    return text;
}

CString JoinClosedFields(std::initializer_list<CString> fields)
{
    CString text;
    for (const CString& field : fields)
        text += field + kFieldMark;
    return text;
}

CString TakeField(CString& rest, const char* mark)
{
    int at = rest.Find(mark);
    if (at < 0)
        return CString();
    CString field = rest.Left(at);
    rest = rest.Mid(at + (int)std::strlen(mark));
    return field;
}

bool ReadDecimal(const CString& text, int& value)
{
    const char* s = text;
    const int length = text.GetLength();
    const bool negative = length > 0 && s[0] == '-';
    int at = negative ? 1 : 0;
    if (at == length)
        return false;
    // Accumulated as a negative number, which reaches INT_MIN as well as -INT_MAX.
    long long n = 0;
    for (; at < length; at++) {
        if (s[at] < '0' || s[at] > '9')
            return false;
        n = n * 10 - (s[at] - '0');
        if (n < INT_MIN)
            return false;
    }
    if (!negative && n < -(long long)INT_MAX)
        return false;
    value = (int)(negative ? n : -n);
    return true;
}

CString FullWidthBrackets(const CString& text)
{
    CString out = text;
    out.Replace(kItemMark, "］");
    return out;
}

bool HoldsFieldMarks(const CString& text)
{
    return text.Find(kFieldMark) >= 0 || text.Find(kRecordMark) >= 0;
}

int GbkCutLength(const char* text, int length, int maxBytes)
{
    if (!text || maxBytes <= 0)
        return 0;
    int i = 0;
    while (i < length) {
        // Characters as the string's searches see them, so a cut and a search agree.
        int width = AfxGbkCharWidth(text, length, i);
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return i;
}

CString GbkLeft(const CString& text, int maxBytes)
{
    return text.Left(GbkCutLength(text, text.GetLength(), maxBytes));
}

void GbkCopy(char* dest, int destSize, const CString& text)
{
    if (!dest || destSize <= 0)
        return;
    int n = GbkCutLength(text, text.GetLength(), destSize - 1);
    std::memcpy(dest, (const char*)text, (size_t)n);
    dest[n] = '\0';
}
