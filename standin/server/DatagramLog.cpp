// The datagram log.
#include "DatagramLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "CommandDatagram.h"
#include "RelayEnvelope.h"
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
// follows the code in text; it is cut out where it lies.
std::string_view ShownPayload(std::string_view code, std::string_view text)
{
    const size_t from = kCodeLength;
    // A download server's block: its number, not its data.
    if (code == kCodeFileDataBlocksNum)
        return text.substr(from, 6);
    const bool envelope = code == kCodeFileCommandData || code == kCodeReceiveFileComm
        || code == kCodeFileCommandDataOk || code == kCodeReceiveFileCommOk;
    RelayEnvelopeView read;
    if (!envelope || !PeekRelayEnvelope(text, read))
        return text.substr(from);
    const size_t inner = (size_t)(read.inner.data() - text.data());
    size_t end = text.size();
    const size_t blockHead = 26;
    if (text.substr(inner, kCodeLength) == kCodeFileDataBlocksNum)
        end = std::min(end, inner + blockHead);
    // The inner datagram's text ends at its NUL, looked for only within what is shown.
    const size_t nul = text.substr(0, end).find('\0', inner);
    if (nul != std::string_view::npos)
        end = nul;
    return text.substr(from, end - from);
}

// Whether the datagram is of a code whose payload carries a password.
bool CarriesSecret(const CString& text)
{
    for (const SecretField& f : kSecretFields)
        if (text.str().compare(0, kCodeLength, f.code) == 0)
            return true;
    return false;
}

// What a byte asks of a JSON string: nothing (printable ASCII but a quote or a backslash),
// an escape (a control character, a quote, a backslash) or a conversion (GBK).
constexpr unsigned char kEscaped = 1;
constexpr unsigned char kConverted = 2;
constexpr std::array<unsigned char, 256> kByteNeeds = [] {
    std::array<unsigned char, 256> needs{};
    for (int c = 0; c < 256; c++)
        needs[(size_t)c] = c >= 0x80 ? kConverted : (c < 0x20 || c == '"' || c == '\\') ? kEscaped : 0;
    return needs;
}();

// Appends GBK text to out as a JSON string of its UTF-8. Text that asks nothing of any byte,
// every code and name and most payloads, is copied whole after one look at each byte.
void QuoteUtf8To(std::string& out, std::string_view gbk)
{
    unsigned char needs = 0;
    for (unsigned char c : gbk)
        needs |= kByteNeeds[c];
    if (needs & kConverted) {
        platform::json::QuoteTo(out, AfxGbkToUtf8(std::string(gbk)));
    } else if (needs) {
        platform::json::QuoteTo(out, gbk);
    } else {
        out += '"';
        out.append(gbk);
        out += '"';
    }
}

// Appends a number in decimal.
void NumberTo(std::string& out, long long n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, (size_t)(end - digits));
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
    Log("in", service, localPort, address, port, text, 0);
}

void DatagramLog::Sent(const char* service, UINT localPort, const CString& address, UINT port, const CString& text)
{
    Log("out", service, localPort, address, port, text, 0);
}

void DatagramLog::Dropped(const char* service, UINT localPort, const CString& address, UINT port,
                          const CString& text, int nth)
{
    Log("drop", service, localPort, address, port, text, nth);
}

void DatagramLog::Note(const char* service, const char* note, const CString& detail)
{
    if (!m_path.IsEmpty())
        Queue(Entry{"note", service, note, 0, CString(), 0, 0, detail.str().size(), 0, 0, 0}, detail.str());
}

void DatagramLog::Log(const char* dir, const char* service, UINT localPort, const CString& address, UINT port,
                      const CString& text, int nth)
{
    if (m_path.IsEmpty())
        return;
    // Only the code and the shown payload are kept: the datagram is copied only to mask a
    // password.
    CString masked;
    const CString* shown = &text;
    if (CarriesSecret(text)) {
        masked = MaskSecrets(text);
        shown = &masked;
    }
    const std::string_view all = shown->str();
    const bool split = all.size() >= (size_t)kCodeLength;
    const std::string_view code = split ? all.substr(0, kCodeLength) : all;
    const std::string_view payload = split ? ShownPayload(code, all) : std::string_view();
    Queue(Entry{dir, service, nullptr, localPort, address, port, 0, code.size(), payload.size(), text.GetLength(), nth},
          code, payload);
}

void DatagramLog::Queue(Entry entry, std::string_view shown, std::string_view more)
{
    entry.at = m_texts.size();
    m_pending.push_back(std::move(entry));
    m_texts.append(shown).append(more);
    if (m_batches == 0)
        Flush();
}

const std::string& DatagramLog::Head(const Entry& e)
{
    for (const LineHead& h : m_heads)
        if (h.dir == e.dir && h.service == e.service && h.localPort == e.localPort && h.port == e.port
            && h.address == e.address)
            return h.text;
    LineHead& h = m_heads[m_nextHead];
    m_nextHead = (m_nextHead + 1) % m_heads.size();
    h = LineHead{e.dir, e.service, e.localPort, e.address, e.port, std::string()};
    h.text += "{\"dir\":";
    QuoteUtf8To(h.text, e.dir);
    h.text += ",\"service\":";
    QuoteUtf8To(h.text, e.service);
    h.text += ",\"local_port\":";
    NumberTo(h.text, e.localPort);
    h.text += ",\"addr\":";
    QuoteUtf8To(h.text, e.address.str());
    h.text += ",\"port\":";
    NumberTo(h.text, e.port);
    return h.text;
}

// The line is the JSON object of the fields in this order, as the log's readers have always
// had it.
void DatagramLog::Write(const Entry& e, std::string& out)
{
    const std::string_view texts(m_texts);
    if (e.note) {
        out += "{\"dir\":";
        QuoteUtf8To(out, e.dir);
        out += ",\"service\":";
        QuoteUtf8To(out, e.service);
        out += ",\"note\":";
        QuoteUtf8To(out, e.note);
        out += ",\"detail\":";
        const std::string_view detail = texts.substr(e.at, e.codeLength);
        QuoteUtf8To(out, MaskSecrets(CString(std::string(detail))).str());
        out += "}\n";
        return;
    }
    out += Head(e);
    out += ",\"code\":";
    QuoteUtf8To(out, texts.substr(e.at, e.codeLength));
    out += ",\"payload\":";
    QuoteUtf8To(out, texts.substr(e.at + e.codeLength, e.payloadLength));
    out += ",\"bytes\":";
    NumberTo(out, e.bytes);
    if (e.nth > 0) {
        out += ",\"nth\":";
        NumberTo(out, e.nth);
    }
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
    m_texts.clear();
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
