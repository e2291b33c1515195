// The datagram log.
#include "DatagramLog.h"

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
// head (for a block its code and number); other payloads whole.
CString ShownPayload(const CString& code, const CString& payload)
{
    static const char* const kEnvelopes[4] = {kCodeFileCommandData, kCodeReceiveFileComm,
                                              kCodeFileCommandDataOk, kCodeReceiveFileCommOk};
    bool envelope = false;
    for (const char* e : kEnvelopes)
        envelope = envelope || code == e;
    // A download server's block: its number, not its data.
    if (code == kCodeFileDataBlocksNum)
        return payload.Left(6);
    size_t mark = payload.str().find(kFieldMark);
    if (!envelope || mark == std::string::npos)
        return payload;
    CString inner = payload.Mid((int)mark + 2);
    const int blockHead = 26;
    if (inner.Left(20) == kCodeFileDataBlocksNum)
        inner = inner.Left(blockHead);
    size_t nul = inner.str().find('\0');
    if (nul != std::string::npos)
        inner = inner.Left((int)nul);
    return payload.Left((int)mark + 2) + inner;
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
        field("detail", Quote(AfxGbkToUtf8(MaskSecrets(e.text))));
        out += "}\n";
        return;
    }
    CString masked = MaskSecrets(e.text);
    CString code, payload;
    if (!SplitDatagram(masked, code, payload))
        code = masked;
    field("local_port", std::to_string(e.localPort));
    field("addr", Quote(e.address.str()));
    field("port", std::to_string(e.port));
    field("code", Quote(AfxGbkToUtf8(code)));
    field("payload", Quote(AfxGbkToUtf8(ShownPayload(code, payload))));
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
