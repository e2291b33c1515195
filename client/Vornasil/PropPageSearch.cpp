// The workspace page.
#include "PropPageSearch.h"

CPropPageSearch::CPropPageSearch(CWnd* pParent) : CDialog(103, pParent) {}

CPropPageSearch::~CPropPageSearch() = default;

BOOL CPropPageSearch::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return CDialog::Create(nIDTemplate, pParentWnd);
}

void CPropPageSearch::RefillResultList() {}
void CPropPageSearch::ApplyPagePlacement() {}
void CPropPageSearch::DispatchDatagram(const CString&, const CString&, UINT, const CString&) {}
void CPropPageSearch::MarkUserOnline(const CString&, const CString&, int) {}
void CPropPageSearch::StopFriendBlink(const CString&) {}
void CPropPageSearch::NoteIncomingMessage(const CString&) {}
BOOL CPropPageSearch::IsBlacklisted(const CString&) { return FALSE; }
void CPropPageSearch::AddSelfAsFriend() {}
void CPropPageSearch::SetLedAlert(BOOL) {}
