// Text helpers of the stand-ins.
#include "StandinText.h"

#include "afxfile.h"

namespace standin {

bool ReadWholeFile(const char* path, CString& out)
{
    CFile file;
    // shareDenyNone lets the file be opened while others hold it open; the bytes are taken as they
    // are, with no decoding.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    std::string bytes;
    char buf[8192];
    // Reads in 8 KB pieces until Read returns 0.
    for (;;) {
        UINT n = file.Read(buf, sizeof buf);
        if (n == 0)
            break;
        bytes.append(buf, n);
    }
    out = CString(bytes);
    return true;
}

std::vector<CString> SplitLines(const CString& text)
{
    // "a\r\nb\n" splits into "a\r", "b" and "", and becomes "a" and "b".
    std::vector<CString> lines = SplitText(text, "\n");
    for (CString& line : lines)
        if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
    // Only one trailing empty line is dropped, so "a\n\n" gives "a" and "".
    if (!lines.empty() && lines.back().IsEmpty())
        lines.pop_back();
    return lines;
}

std::vector<CString> SplitText(const CString& text, const char* mark)
{
    // CString::Find matches only at character starts, so a mark byte that is the trail
    // byte of a GBK character never splits it.
    std::vector<CString> pieces;
    int markLength = (int)std::string(mark).size();
    int from = 0;
    for (;;) {
        // With mark "]]", "a]]b" gives "a" and "b", and "]]" alone gives two empty pieces.
        int p = text.Find(mark, from);
        if (p < 0) {
            pieces.push_back(text.Mid(from));
            return pieces;
        }
        pieces.push_back(text.Mid(from, p - from));
        from = p + markLength;
    }
}

std::vector<CString> EndedFields(const CString& text, const char* mark)
{
    std::vector<CString> fields = SplitText(text, mark);
    // With mark "]", both "x]y]" and "x]y" give "x" and "y".
    if (!fields.empty() && fields.back().IsEmpty())
        fields.pop_back();
    return fields;
}

bool SplitDatagram(const CString& text, CString& code, CString& payload)
{
    // A datagram of exactly 20 bytes gives an empty payload.
    if (text.GetLength() < kCodeLength)
        return false;
    code = text.Left(kCodeLength);
    payload = text.Mid(kCodeLength);
    return true;
}

bool IsDecimal(const CString& s)
{
    // At most nine digits so the value fits an int; a sign is not a digit.
    if (s.IsEmpty() || s.GetLength() > 9)
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace standin
