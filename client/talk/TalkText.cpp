// The chat window's rules on texts.
#include "TalkText.h"

#include "CommandDatagram.h"
#include "resource.h"

CString StripMessageEnd(const CString& text)
{
    // Line breaks, then blanks, again until neither is left: a text of blanks and line
    // breaks alone, in whatever mix, leaves nothing to send.
    CString t = text;
    for (;;) {
        int n = t.GetLength();
        while (t.GetLength() >= 2 && t.Right(2) == "\r\n")
            t = t.Left(t.GetLength() - 2);
        while (!t.IsEmpty() && t[t.GetLength() - 1] == ' ')
            t = t.Left(t.GetLength() - 1);
        if (t.GetLength() == n)
            return t;
    }
}

CString InsertBlankAfter(const CString& text, int bytes)
{
    int n = text.GetLength() <= bytes ? text.GetLength() : GbkCutLength(text, text.GetLength(), bytes);
    return text.Left(n) + " " + text.Mid(n);
}

CString PadEdgeBrackets(const CString& text)
{
    CString t = text;
    if (!t.IsEmpty() && t[0] == ']')
        t = " " + t;
    // "]" is also the second byte of some characters: only a "]" of its own counts.
    int n = t.GetLength();
    if (n > 0 && t[n - 1] == ']' && GbkCutLength(t, n, n - 1) == n - 1)
        t += " ";
    return t;
}

bool ParseWholeNumber(const CString& text, int& value)
{
    int i = 0;
    bool negative = text.GetLength() > 1 && text[0] == '-';
    if (negative)
        i = 1;
    int digits = text.GetLength() - i;
    if (digits < 1 || digits > 9)
        return false;
    int v = 0;
    for (; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

const char* PhraseText(UINT commandId)
{
    switch (commandId) {
    case ID_PHRASE_HELLO: return "你好！";
    case ID_PHRASE_THANKS: return "谢谢！";
    case ID_PHRASE_GLAD: return "很高兴认识你！";
    // The menu says "好久没见了！"; the message goes without the exclamation mark.
    case ID_PHRASE_LONG_TIME: return "好久没见了";
    case ID_PHRASE_THERE: return "在吗?";
    case ID_PHRASE_WHERE: return "在那里?";
    case ID_PHRASE_REALLY: return "是吗?";
    case ID_PHRASE_DO_YOU_KNOW: return "知道了吗?";
    case ID_PHRASE_WHO_JOINS: return "有谁参加？";
    case ID_PHRASE_YES_I_KNOW: return "YES,I KNOW!";
    case ID_PHRASE_GOT_IT: return "知道了";
    case ID_PHRASE_SEE_YOU: return "一会见";
    case ID_PHRASE_AT_WORK: return "在公司";
    case ID_PHRASE_AT_HOME: return "在家里";
    default: return nullptr;
    }
}

UINT PhraseMenuForCaption(const CString& caption)
{
    if (caption == "问候...")
        return IDR_MENU_GREETINGS;
    if (caption == "提问...")
        return IDR_MENU_QUESTIONS;
    if (caption == "应答...")
        return IDR_MENU_ANSWERS;
    return 0;
}
