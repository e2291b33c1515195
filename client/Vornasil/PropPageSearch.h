// The workspace page: the child window that fills the main window.
#pragma once

#include "afxdlg.h"

class CPropPageSearch : public CDialog {
public:
    explicit CPropPageSearch(CWnd* pParent = nullptr);
    ~CPropPageSearch() override;

    // Creates the page as the modeless child dialog of its template under pParentWnd.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;
    // Refills the card list from the result table (the main window calls it on showing).
    virtual void RefillResultList();
    // Moves and sizes the page to g_rcPage.
    void ApplyPagePlacement();
    // The dispatcher of every datagram the main window's hub does not take.
    void DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address);

    // Friends (filled by the friends issue; seams until then).
    void MarkUserOnline(const CString& id, const CString& how, int starLevel);
    void StopFriendBlink(const CString& id);
    void NoteIncomingMessage(const CString& senderId);
    BOOL IsBlacklisted(const CString& id);
    void AddSelfAsFriend();
    // The Scroll Lock alert.
    void SetLedAlert(BOOL on);
};
