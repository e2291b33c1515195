// What a feature of the workspace page asks of the page itself: its status line, the
// owner of its boxes, whether it still lives after one, the hand-over blocks it writes and
// the programs it starts, and the card the member selected. The page implements it; a
// feature holds it by reference and never reaches the page's controls.
#pragma once

#include <functional>
#include <memory>

#include "afxstr.h"
#include "afxwnd.h"

namespace carddetails {
struct CardFields;
}

// What a program that handed the page a card or message is told: whether it was kept
// (written, and its datagram gone to the server), and when not, why, as the member is to
// read it ("" when the page has nothing to add). Called once, before any box about it
// opens; a program that waits on it says why itself, so the page shows no box of its own
// about a datagram that did not go.
using KeptReply = std::function<void(bool kept, const CString& why)>;

class CPageView {
public:
    virtual ~CPageView() = default;
    // The status line shows text at once.
    virtual void ShowStatus(const CString& text) = 0;
    // The window that owns the page's boxes.
    virtual HWND BoxOwner() const = 0;
    // Expires when the page is destroyed: a handler that opened a box or ran a modal
    // loop checks it before it goes on.
    virtual std::weak_ptr<void> PageLife() const = 0;
    // Writes text into the named hand-over block; a failure shows its box and gives false.
    virtual bool WriteHandOver(const CString& name, const CString& text) = 0;
    // Starts a program of the program folder.
    virtual void StartProgram(const CString& fileName) = 0;
    // Shows text through the outside notice program, one notice at a time.
    virtual void ShowOutsideNotice(const CString& text) = 0;
    // The fields of the card the member selected last.
    virtual const carddetails::CardFields& SelectedCardFields() const = 0;
};
