// The display entries' layout.
#include "TalkDisplay.h"

#include <algorithm>

#include "CommandDatagram.h"

std::vector<CString> WrapDisplayLine(const CString& line)
{
    std::vector<CString> pieces;
    CString rest = line;
    while (rest.GetLength() > kDisplayLineBytes) {
        int n = GbkCutLength(rest, rest.GetLength(), kDisplayLineBytes);
        if (n <= 0)
            n = kDisplayLineBytes;
        pieces.push_back(rest.Left(n));
        rest = rest.Mid(n);
    }
    pieces.push_back(rest);
    return pieces;
}

std::vector<DisplayLine> LayoutChatLines(const std::deque<ChatEntry>& entries, size_t most)
{
    // Newest entry first, each laid out top to bottom and taken bottom line first; the
    // entries above the lines asked for are not laid out at all.
    std::vector<DisplayLine> bottomUp;
    std::vector<CString> lines;
    int drawn = std::min<int>((int)entries.size(), kDrawnEntries);
    for (int i = 0; i < drawn && bottomUp.size() < most; ++i) {
        const ChatEntry& e = entries[i];
        lines.clear();
        lines.push_back(CString());
        lines.push_back(e.header + e.marker);
        // The text's lines; a line break at its very end leaves no line after it.
        CString rest = e.text;
        while (!rest.IsEmpty()) {
            int at = rest.Find("\r\n");
            if (at < 0) {
                lines.push_back(rest);
                break;
            }
            lines.push_back(rest.Left(at));
            rest = rest.Mid(at + 2);
        }
        std::vector<DisplayLine> entryLines;
        entryLines.push_back(DisplayLine{lines[0], e.own});
        for (size_t l = 1; l < lines.size(); ++l)
            for (const CString& piece : WrapDisplayLine(lines[l]))
                entryLines.push_back(DisplayLine{piece, e.own});
        for (auto it = entryLines.rbegin(); it != entryLines.rend() && bottomUp.size() < most; ++it)
            bottomUp.push_back(std::move(*it));
    }
    return bottomUp;
}
