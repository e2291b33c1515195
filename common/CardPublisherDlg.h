// What the two card publishers' windows share: the member's card slots read at start, the
// request to the hub for the card's slot and category and the hub's answer, datagrams to
// the hub, the card written into its slot and announced, the about item and closing. Each
// window adds its form, and what it does once the hub has named the card.
#pragma once

#include "CardPublishing.h"
#include "CardSlotStore.h"
#include "ProgramDialog.h"
#include "afxmsgbox.h"

// The hub's port on the member's machine: a publisher's datagrams go there, and only the
// hub's answer from there is taken.
constexpr UINT kPublisherHubPort = 80;

class CCardPublisherDlg : public CProgramDialog {
public:
    // Reads ps_data.ini into the slots, the member ID and name; tells why it cannot.
    void ReadCardSlots();
    // Sends a whole datagram to the hub; nothing when the window has no socket or has
    // closed.
    void SendToHub(const CString& text);
    // Reads the waiting datagram and takes the hub's answer naming the card's slot and
    // category.
    void OnSocketReceive() override;
    // Enter never closes the window.
    void OnOK() override {}
    // Closes the window; nothing is sent.
    void OnCancel() override;
    // A message box of the window, caption and icon given.
    int Box(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);

    // The window's state as it stands, read-only.

    // The card's ID and category key as the hub named them ("" before its answer).
    const CString& CardId() const { return m_strCardId; }
    const CString& CategoryKey() const { return m_strCategoryKey; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

protected:
    CardSlotTable m_slots;
    CString m_strCardId;
    CString m_strUserId;
    CString m_strMemberName;
    CString m_strLocalAddress;
    CString m_strCategoryKey;
    // Set once the window has closed; nothing is sent after it.
    char m_bClosed = 0;

    // The window of template nIDTemplate for the program in folder (ps_data.ini is read
    // and written there), with the program's icon, the about item's string and the about
    // box's template.
    CCardPublisherDlg(UINT nIDTemplate, CWnd* pParent, const CString& folder, UINT nIDIcon, UINT nIDAboutText,
                      UINT nIDAboutBox);

    // The about item in the system menu and the window's icon.
    BOOL OnInitDialog() override;
    // Opens the socket, looks up the machine's address, reads the card slots (the member
    // ID comes from them) and asks the hub which slot and category the card is for.
    void AskHubForSlot();
    // The hub has named the card: m_strCardId and m_strCategoryKey hold its answer.
    virtual void OnHandOver() = 0;
    // Writes card into the slot of m_strCardId and the file, tells the hub and closes. A
    // card that could not be written (the slot another program's since the start, among
    // others) is not announced; the window stays, with what the member typed.
    void PublishIntoSlot(const PublishedCard& card);
    // Ends the modal run, the socket gone; once only.
    void CloseWindow();

private:
    // The program folder, with its trailing separator.
    const CString& m_strFolder;
    UINT m_nIDAboutText;
};
