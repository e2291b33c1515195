// The sender block of a card body.
#include "SenderBlock.h"

#include "CommandDatagram.h"

namespace sender {

namespace {
constexpr const char* kBlockMark = "(lw:";
constexpr int kBlockMarkLength = 4;
} // namespace

Block ReadSenderBlock(const CString& body)
{
    Block block;
    // The first mark found is only a start: the loop below moves on to the last one.
    int at = body.Find(kBlockMark);
    if (at < 0)
        return block;
    // Each search starts just past the mark at hand, so the same mark is never found twice; in
    // "a(lw:x]y]z]b(lw:1]2]3]" at ends on the second mark.
    for (int next = body.Find(kBlockMark, at + kBlockMarkLength); next >= 0;
         next = body.Find(kBlockMark, at + kBlockMarkLength))
        at = next;
    CString rest = body.Mid(at + kBlockMarkLength);
    CString fields[3];
    for (CString& field : fields) {
        CString head, tail;
        // Fewer than three closing marks after the last mark leave found false, even if an earlier
        // block was complete.
        if (!SplitAtFirst(rest, kItemMark, head, tail))
            return block;
        field = head;
        rest = tail;
    }
    block.found = true;
    block.before = body.Left(at);
    // Whatever follows the third closing mark, possibly empty.
    block.after = rest;
    block.id = fields[0];
    block.name = fields[1];
    block.server = fields[2];
    return block;
}

CString WriteSenderBlock(const CString& id, const CString& name, const CString& server)
{
    return kBlockMark + StripSenderMarks(id) + kItemMark + StripSenderMarks(name) + kItemMark + StripSenderMarks(server)
           + kItemMark;
}

CString StripSenderMarks(const CString& text)
{
    CString out = text;
    // Replace returns how many it took out, so the loop ends on the first pass that finds none.
    while (out.Replace(kBlockMark, "") > 0) {
    }
    return out;
}

} // namespace sender
