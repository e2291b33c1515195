// Small text rules of chat.
#include "ChatText.h"

#include <string>

CString TrimSpacesAndLineBreaks(const CString& text)
{
    const char* p = text;
    int begin = 0;
    int end = text.GetLength();
    // Only a blank or a whole CR LF pair goes: a lone CR or LF, a tab or a full-width
    // space is part of what the member wrote.
    while (begin < end) {
        if (p[begin] == ' ')
            begin += 1;
        else if (end - begin >= 2 && p[begin] == '\r' && p[begin + 1] == '\n')
            begin += 2;
        else
            break;
    }
    while (end > begin) {
        if (p[end - 1] == ' ')
            end -= 1;
        else if (end - begin >= 2 && p[end - 2] == '\r' && p[end - 1] == '\n')
            end -= 2;
        else
            break;
    }
    return text.Mid(begin, end - begin);
}

bool IsPlainMemberId(const CString& id)
{
    int n = id.GetLength();
    if (n < 1 || n > 6)
        return false;
    for (int i = 0; i < n; ++i) {
        char c = id[i];
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!plain)
            return false;
    }
    return true;
}

CString DefuseRecordMarks(const CString& text)
{
    CString out = text;
    // Shrinking empty lines never makes a "]]" (a line break stays between), and breaking
    // "]]" never makes an empty line, so each step runs once over the other's result.
    while (out.Replace("\r\n\r\n", "\r\n") > 0) {
    }
    // A line break at either end would make an empty line with the break that the
    // display puts before the text or after it.
    while (out.Left(2) == "\r\n")
        out = out.Mid(2);
    while (out.Right(2) == "\r\n")
        out = out.Left(out.GetLength() - 2);
    // Every two adjacent ']' bytes get a blank between them. ']' is never the first byte
    // of a two-byte character, so the blank never splits one, and no reader, whether it
    // walks characters or bytes, finds "]]" inside the text.
    const std::string& bytes = out.str();
    std::string broken;
    broken.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        broken += bytes[i];
        if (bytes[i] == ']' && i + 1 < bytes.size() && bytes[i + 1] == ']')
            broken += ' ';
    }
    out = CString(broken);
    if (!out.IsEmpty() && out[0] == ']')
        out = " " + out;
    // The end must neither join the "]]" after the field ("x]" + "]]") nor swallow its
    // first ']' as the second byte of a character (a cut character's first byte).
    int n = out.GetLength();
    int last = 0;
    for (int i = 0; i < n; i += AfxGbkCharWidth(out, n, i))
        last = i;
    if (n > 0 && (out[n - 1] == ']' || (last == n - 1 && (unsigned char)out[n - 1] >= 0x81)))
        out += ' ';
    return out;
}

CString LeftWholeChars(const CString& text, int maxBytes)
{
    const int n = text.GetLength();
    int end = 0;
    while (end < n) {
        int width = AfxGbkCharWidth(text, n, end);
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return text.Left(end);
}

CString WithoutHalfCharAtEnd(const CString& text)
{
    const int n = text.GetLength();
    int at = 0;
    int last = 0;
    while (at < n) {
        last = at;
        at += AfxGbkCharWidth(text, n, at);
    }
    const unsigned char c = n > 0 ? (unsigned char)text[n - 1] : 0;
    return last == n - 1 && c >= 0x81 && c != 0xFF ? text.Left(n - 1) : text;
}
