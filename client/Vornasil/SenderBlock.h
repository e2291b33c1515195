// The sender block every message, application and reply card carries at the end of its
// body: "(lw:" + ID + "]" + name + "]" + home server + "]". The block read is the last
// one in a body: whatever a member wrote stands before the block his program appended,
// so a block typed into the text cannot pose as the sender.
#pragma once

#include "afxstr.h"

namespace sender {

struct Block {
    bool found = false;
    // The body before the block.
    CString before;
    CString id, name, server;
};

// The last sender block of body; found is false when the body holds none or its three
// fields are not all closed by "]".
Block ReadSenderBlock(const CString& body);

} // namespace sender
