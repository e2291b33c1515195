// The sender block every message, application and reply card carries at the end of its
// body: "(lw:" + ID + "]" + name + "]" + home server + "]". The block read is the last
// one in a body: whatever a member wrote stands before the block his program appended,
// so a block typed into the text cannot pose as the sender. Its writer keeps every mark
// out of the fields, so the block it appends is the last one and always reads back.
#pragma once

#include "afxstr.h"

namespace sender {

struct Block {
    bool found = false;
    // The body before the block, and after it.
    CString before, after;
    CString id, name, server;
};

// The last sender block of body; found is false when the body holds none or its three
// fields are not all closed by "]".
Block ReadSenderBlock(const CString& body);

// The sender block of the member id, named name, at home on server. A field that held a
// mark loses it: a name such as "a(lw:b" would otherwise open a later block that the
// reader takes and cannot close.
CString WriteSenderBlock(const CString& id, const CString& name, const CString& server);

// text with every sender block mark taken out. Taking one out may join its neighbours
// into another ("(l(lw:w:"), so it repeats until none is left.
CString StripSenderMarks(const CString& text);

} // namespace sender
