// The datagram log.
#include "DatagramLog.h"

#include <algorithm>

#include "CommandDatagram.h"
#include "StandinText.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "json.h"

namespace standin {

namespace {

// The codes whose payload carries a password: the field separator and the password's
// field index (0-based).
struct SecretField {
    const char* code;
    const char* mark;
    int index;
};

const SecretField kSecretFields[] = {
    {kCodeGoToSystemNowOk, "]]", 1}, // member ID, password, lists
    {kCodeUserRefurbishAll, kFieldMark, 9}, // profile: id ... privacy, password
    {kCodeSelvonyraSaveAll, kFieldMark, 9}, // profile save: id ... privacy, password
};

// A payload as the log shows it: a block's number, not its data, which is binary and may
// be ten thousand bytes long; a file envelope's member ID, "~@" and the inner datagram's
// head (for a block its code and number); other payloads whole. The payload is what
// follows the code in text; it is cut out of text once, as shown, without copying a
// block's data first.
CString ShownPayload(const CString& code, const std::string& text)
{
    static const char* const kEnvelopes[4] = {kCodeFileCommandData, kCodeReceiveFileComm,
                                              kCodeFileCommandDataOk, kCodeReceiveFileCommOk};
    const size_t from = kCodeLength;
    bool envelope = false;
    for (const char* e : kEnvelopes)
        envelope = envelope || code == e;
    // A download server's block: its number, not its data.
    if (code == kCodeFileDataBlocksNum)
        return CString(text.substr(from, 6));
    size_t mark = text.find(kFieldMark, from);
    if (!envelope || mark == std::string::npos)
        return CString(text.substr(from));
    const size_t inner = mark + 2;
    size_t end = text.size();
    const size_t blockHead = 26;
    if (text.compare(inner, kCodeLength, kCodeFileDataBlocksNum) == 0)
        end = std::min(end, inner + blockHead);
    size_t nul = text.find('\0', inner);
    if (nul < end)
        end = nul;
    return CString(text.substr(from, end - from));
}

// Whether the datagram is of a code whose payload carries a password.
bool CarriesSecret(const CString& text)
{
    for (const SecretField& f : kSecretFields)
        if (text.str().compare(0, kCodeLength, f.code) == 0)
            return true;
    return false;
}

// The UTF-8 of GBK text. Text all in ASCII, every code and most payloads, is its own and
// is not converted byte by byte.
std::string Utf8(const CString& gbk)
{
    for (unsigned char c : gbk.str())
        if (c >= 0x80)
            return AfxGbkToUtf8(gbk);
    return gbk.str();
}

} // namespace

CString DatagramLog::MaskSecrets(const CString& text)
{
    CString code, payload;
    if (!SplitDatagram(text, code, payload))
        return text;
    for (const SecretField& f : kSecretFields) {
        if (code != f.code)
            continue;
        std::vector<CString> pieces = SplitText(payload, f.mark);
        // A payload cut short inside the password loses the rest of it to the mask too.
        if ((int)pieces.size() <= f.index)
            return text;
        pieces[f.index] = "***";
        CString masked = code;
        for (size_t i = 0; i < pieces.size(); ++i)
            masked += (i ? CString(f.mark) : CString()) + pieces[i];
        return masked;
    }
    return text;
}

void DatagramLog::Received(const char* service, UINT localPort, const CString& address, UINT port,
                           const CString& text)
{
    Log(Entry{"in", service, nullptr, localPort, address, port, text, 0});
}

void DatagramLog::Sent(const char* service, UINT localPort, const CString& address, UINT port, const CString& text)
{
    Log(Entry{"out", service, nullptr, localPort, address, port, text, 0});
}

void DatagramLog::Dropped(const char* service, UINT localPort, const CString& address, UINT port,
                          const CString& text, int nth)
{
    Log(Entry{"drop", service, nullptr, localPort, address, port, text, nth});
}

void DatagramLog::Note(const char* service, const char* note, const CString& detail)
{
    Log(Entry{"note", service, note, 0, CString(), 0, detail, 0});
}

void DatagramLog::Log(Entry entry)
{
    if (m_path.IsEmpty())
        return;
    m_pending.push_back(std::move(entry));
    if (m_batches == 0)
        Flush();
}

// The line is the JSON object of the fields in this order, as the log's readers have always
// had it; the texts go through the masking and the shown payload first.
void DatagramLog::Write(const Entry& e, std::string& out)
{
    using platform::json::Quote;
    auto field = [&out](const char* key, const std::string& quoted) {
        out += out.back() == '{' ? "\"" : ",\"";
        out += key;
        out += "\":";
        out += quoted;
    };
    out += '{';
    field("dir", Quote(e.dir));
    field("service", Quote(e.service));
    if (e.note) {
        field("note", Quote(e.note));
        field("detail", Quote(Utf8(MaskSecrets(e.text))));
        out += "}\n";
        return;
    }
    // The datagram is copied only to mask a password.
    CString masked;
    const CString* shown = &e.text;
    if (CarriesSecret(e.text)) {
        masked = MaskSecrets(e.text);
        shown = &masked;
    }
    const bool split = shown->GetLength() >= kCodeLength;
    const CString code = split ? shown->Left(kCodeLength) : *shown;
    field("local_port", std::to_string(e.localPort));
    field("addr", Quote(e.address.str()));
    field("port", std::to_string(e.port));
    field("code", Quote(Utf8(code)));
    field("payload", Quote(split ? Utf8(ShownPayload(code, shown->str())) : std::string()));
    field("bytes", std::to_string(e.text.GetLength()));
    if (e.nth > 0)
        field("nth", std::to_string(e.nth));
    out += "}\n";
}

void DatagramLog::Flush()
{
    if (m_pending.empty())
        return;
    m_lines.clear();
    for (const Entry& e : m_pending)
        Write(e, m_lines);
    m_pending.clear();
    if (!m_file) {
        auto file = std::make_shared<CFile>();
        if (!file->Open(m_path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone))
            return;
        m_file = std::move(file);
    }
    // Every line goes to the end, and at once (the file's writes are unbuffered), so
    // that a reader sees each line as soon as the service has acted on it.
    m_file->SeekToEnd();
    m_file->Write(m_lines.data(), (UINT)m_lines.size());
}

} // namespace standin
