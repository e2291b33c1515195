// The member's private cards and his message lists: collecting the selected card,
// starting the two card editors, publishing or changing what they send back, and the
// lists of leave words, notes cards and site cards the card menus offer.
#include "PropPageSearch.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "NotesCards.h"
#include "OwnUser.h"
#include "QueryClauses.h"
#include "SenderBlock.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxshell.h"
#include "dgramSocket.h"

namespace {

// Hours the server keeps a private card.
const char* const kPrivateValidity = "7200";
const char* const kCollectedNotice = "恭喜：收藏成功！";
const char* const kSavedNotice = "提示：保存成功！";

// The key of the card an editor is to publish anew: own slot 17.
CString NewCardKey(const CString& ownId)
{
    return ownId + "-17";
}

} // namespace

bool CPropPageSearch::PublishPrivateCard(const CString& title, const CString& body, const CString& netAdd,
                                         const CString& mail, const CString& name, const CString& notice,
                                         const KeptReply& told)
{
    CardSlot& card = m_ownCards.Slot(17);
    CString cls = "E卡藏" + Member().id;
    card.psID = NewCardKey(Member().id);
    card.subject = CloseFieldText(title);
    card.content = CloseFieldText(body);
    AccessSlotAttribute("classify", SlotAccess::Write, cls, 17);
    AccessSlotAttribute("psstreet", SlotAccess::Write, cls, 17);
    AccessSlotAttribute("psname", SlotAccess::Write, "咨询", 17);
    AccessSlotAttribute("tradeway", SlotAccess::Write, "咨询", 17);
    AccessSlotAttribute("price", SlotAccess::Write, "0", 17);
    AccessSlotAttribute("deletedate", SlotAccess::Write, kPrivateValidity, 17);
    AccessSlotAttribute("netadd", SlotAccess::Write, netAdd, 17);
    AccessSlotAttribute("mail", SlotAccess::Write, mail, 17);
    AccessSlotAttribute("name", SlotAccess::Write, name, 17);
    if (!WriteCardSlots(17, told))
        return false;
    m_ownCards.SetPublishQuiet(true);
    m_ownCards.SetListAfterPublish(true);
    m_ownCards.SetPublishNotice(notice);
    return SubmitSlot(17, told);
}

void CPropPageSearch::CollectSelectedCard()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (selected.psId.IsEmpty())
        return;
    PublishPrivateCard(sender::StripSenderMarks(selected.subject), notes::CollectedBody(selected.content),
                       selected.netAdd, selected.mail, selected.name, kCollectedNotice);
}

void CPropPageSearch::StartCardEditor(const char* block, const char* program, const CString& request)
{
    // A failed hand-over is reported by the writer; the editor starts all the same and
    // finds its fields empty.
    WriteHandOverMapping(block, request, 'w');
    ShellExecute(m_hWnd, "open", ProgramFolder() + program, nullptr, nullptr, SW_SHOWNORMAL);
}

void CPropPageSearch::OpenNotesCardEditor()
{
    StartCardEditor("vrm_card", "Wenbrisko.exe", notes::CardEditRequest(Member().ownIp, NewCardKey(Member().id), ""));
}

void CPropPageSearch::OpenSiteCardEditor()
{
    StartCardEditor("tarvolta", "Tarvolta.exe", notes::CardEditRequest(Member().ownIp, NewCardKey(Member().id), ""));
}

void CPropPageSearch::SaveNoteCard(const CString& text, const KeptReply& told)
{
    CString body = sender::StripSenderMarks(text);
    // The server splits the card at "~@": a body holding one would shift the fields after it.
    if (body.Find(kFieldMark) >= 0) {
        if (told)
            told(false, "");
        return;
    }
    if (RefusedWhileOffline(told))
        return;
    PublishPrivateCard(notes::CardTitle(body), body, "n", "n", "n", kSavedNotice, told);
}

void CPropPageSearch::EditNoteCard(const CString& psId, const CString& text, const KeptReply& told)
{
    CString body = sender::StripSenderMarks(text);
    // The server splits the change at "~@": a field holding one would shift the others.
    if (psId.IsEmpty() || psId.Find(kFieldMark) >= 0 || body.Find(kFieldMark) >= 0) {
        if (told)
            told(false, "");
        return;
    }
    if (RefusedWhileOffline(told))
        return;
    CString change = kCodeVrmEditPsIDNei + JoinClosedFields({psId, notes::CardTitle(body), body});
    const bool sent = m_session.Link().SendToServer(change, kServerPortStore);
    // The editor says why itself; the member hears of a change of the page's own in a box.
    if (told)
        told(sent, sent ? CString() : m_session.Link().NotSentText(change));
    else if (!sent)
        ShowNotSent(m_session.Link().NotSentText(change));
}

CPropPageSearch::KeptReply CPropPageSearch::NoteEditorReply(UINT port, const CString& address)
{
    // The editor waits for the word whether its card was kept; the outside notes editor
    // takes no answer and drops it.
    return [link = &m_session.Link(), port, address](bool kept, const CString& why) {
        if (port != 0)
            link->Send(CString(kCodeVrmCardDataDone) + (kept ? CString("1") : "0" + why), port, address);
    };
}

void CPropPageSearch::OnNoteCardSubmitted(const CString& payload, UINT port, const CString& address)
{
    SaveNoteCard(payload, NoteEditorReply(port, address));
}

void CPropPageSearch::OnNoteCardEdited(const CString& payload, UINT port, const CString& address)
{
    // psID "]" the card's new text.
    int mark = payload.Find(']');
    if (mark >= 0)
        EditNoteCard(payload.Left(mark), payload.Mid(mark + 1), NoteEditorReply(port, address));
    else
        NoteEditorReply(port, address)(false, "");
}

void CPropPageSearch::OnNoteCardSaved()
{
    std::weak_ptr<void> alive = LifeToken();
    ShowOutsideNotice(kSavedNotice);
    if (alive.expired())
        return;
    // The favourites list as its button shows it, without arming the button's menu.
    MoveNavHighlight(&m_btnCollected, kNavCollectedCards);
    StartQuery(cardquery::CollectedCardsClause(Member().id), cardquery::kSortServer, TRUE);
}

void CPropPageSearch::QueryNewLeaveWords()
{
    ShowListOfNoGroup(&m_btnMessages, kNavMessageCards);
    StartQuery(cardquery::NewLeaveWordsClause(Member().id), cardquery::kSortServer, TRUE);
}

void CPropPageSearch::QueryReadLeaveWords()
{
    ShowListOfNoGroup(&m_btnMessages, kNavMessageCards);
    StartQuery(cardquery::ReadLeaveWordsClause(Member().id), cardquery::kSortServer, TRUE);
}

void CPropPageSearch::QuerySameTopicLeaveWords()
{
    CString where = cardquery::SameTopicClause(Member().id, m_selected.Card().subject);
    if (where.IsEmpty())
        return;
    ShowListOfNoGroup(&m_btnMessages, kNavMessageCards);
    StartQuery(where, cardquery::kSortServer, TRUE);
}

void CPropPageSearch::QueryMyNotesCards()
{
    ShowListOfNoGroup(&m_btnCollected, kNavCollectedCards);
    StartQuery(cardquery::NotesCardsClause(Member().id), cardquery::kSortServer, TRUE);
}

void CPropPageSearch::QueryMySiteCards()
{
    ShowListOfNoGroup(&m_btnCollected, kNavCollectedCards);
    StartQuery(cardquery::SiteCardsClause(Member().id), cardquery::kSortServer, TRUE);
}

bool CPropPageSearch::OpenSelectedPrivateCard()
{
    const carddetails::CardFields& selected = m_selected.Card();
    // Only a card the server keeps (its psID begins with "a") can be changed there.
    if (selected.psId.Left(1) != "a" || selected.classify != "E卡藏" + Member().id)
        return false;
    CString request = notes::CardEditRequest(Member().ownIp, selected.psId, selected.content);
    CString subject = selected.subject;
    if (subject.Left(CString(notes::kNotesPrefix).GetLength()) == notes::kNotesPrefix) {
        StartCardEditor("vrm_card", "Wenbrisko.exe", request);
        return true;
    }
    if (subject.Left(CString(notes::kSitePrefix).GetLength()) == notes::kSitePrefix) {
        StartCardEditor("tarvolta", "Tarvolta.exe", request);
        return true;
    }
    // A collected card opens in the card centre like any other.
    return false;
}
