// The datagram log.
#include "DatagramLog.h"

#include "StandinText.h"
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
    {"go_to_system_now_ok_", "]]", 1}, // member ID, password, lists
    {"user_Refurbish_all__", "~@", 9}, // profile: id ... privacy, password
    {"Selvonyra_save_all__", "~@", 9}, // profile save: id ... privacy, password
};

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
    Datagram("in", service, localPort, address, port, text);
}

void DatagramLog::Sent(const char* service, UINT localPort, const CString& address, UINT port, const CString& text)
{
    Datagram("out", service, localPort, address, port, text);
}

void DatagramLog::Dropped(const char* service, UINT localPort, const CString& address, UINT port,
                          const CString& text, int nth)
{
    Datagram("drop", service, localPort, address, port, text, nth);
}

void DatagramLog::Note(const char* service, const char* note, const CString& detail)
{
    platform::json::Value line = platform::json::Value::MakeObject();
    line.Set("dir", "note");
    line.Set("service", service);
    line.Set("note", note);
    line.Set("detail", AfxGbkToUtf8(MaskSecrets(detail)));
    Append(line.Dump());
}

void DatagramLog::Datagram(const char* dir, const char* service, UINT localPort, const CString& address, UINT port,
                           const CString& text, int nth)
{
    CString masked = MaskSecrets(text);
    CString code, payload;
    if (!SplitDatagram(masked, code, payload))
        code = masked;
    platform::json::Value line = platform::json::Value::MakeObject();
    line.Set("dir", dir);
    line.Set("service", service);
    line.Set("local_port", (long long)localPort);
    line.Set("addr", address.str());
    line.Set("port", (long long)port);
    line.Set("code", AfxGbkToUtf8(code));
    line.Set("payload", AfxGbkToUtf8(payload));
    line.Set("bytes", (long long)text.GetLength());
    if (nth > 0)
        line.Set("nth", (long long)nth);
    Append(line.Dump());
}

void DatagramLog::Append(const std::string& line)
{
    if (m_path.IsEmpty())
        return;
    CFile file;
    if (!file.Open(m_path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone))
        return;
    file.SeekToEnd();
    std::string out = line + "\n";
    file.Write(out.data(), (UINT)out.size());
    file.Close();
}

} // namespace standin
