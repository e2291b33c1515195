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

std::vector<DisplayLine> LayoutChatLines(const std::deque<ChatEntry>& entries)
{
    // Top to bottom first, oldest drawn entry at the top; then turned round.
    std::vector<DisplayLine> topDown;
    int drawn = std::min<int>((int)entries.size(), kDrawnEntries);
    for (int i = drawn - 1; i >= 0; --i) {
        const ChatEntry& e = entries[i];
        topDown.push_back(DisplayLine{CString(), e.own});
        std::vector<CString> lines{e.header + e.marker};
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
        for (const CString& line : lines)
            for (const CString& piece : WrapDisplayLine(line))
                topDown.push_back(DisplayLine{piece, e.own});
    }
    return std::vector<DisplayLine>(topDown.rbegin(), topDown.rend());
}
