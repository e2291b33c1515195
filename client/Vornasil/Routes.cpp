// The one table of the codes the main client takes: who may send each, and its handler.
#include "Routes.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>

#include "PropPageSearch.h"
#include "VornasilDlg.h"
#include "WireCodes.h"

namespace {

// A row's handler calls a member of the window or the page with what of the datagram it
// reads: the code, payload, port and address; the payload, port and address; the payload
// and port; the payload and address; the payload; or nothing.
template <auto Handler, class Target>
void Call(Target& target, const CString& code, const CString& payload, UINT port, const CString& address)
{
    using H = decltype(Handler);
    if constexpr (std::is_invocable_v<H, Target&, const CString&, const CString&, UINT, const CString&>)
        (target.*Handler)(code, payload, port, address);
    else if constexpr (std::is_invocable_v<H, Target&, const CString&, UINT, const CString&>)
        (target.*Handler)(payload, port, address);
    else if constexpr (std::is_invocable_v<H, Target&, const CString&, UINT>)
        (target.*Handler)(payload, port);
    else if constexpr (std::is_invocable_v<H, Target&, const CString&, const CString&>)
        (target.*Handler)(payload, address);
    else if constexpr (std::is_invocable_v<H, Target&, const CString&>)
        (target.*Handler)(payload);
    else
        (target.*Handler)();
}

template <auto Handler>
void Window(CVornasilDlg& window, const CString& code, const CString& payload, UINT port, const CString& address)
{
    Call<Handler>(window, code, payload, port, address);
}

template <auto Handler>
void Page(CPropPageSearch& page, const CString& code, const CString& payload, UINT port, const CString& address)
{
    Call<Handler>(page, code, payload, port, address);
}

// A row's handler on a feature of the page: Part gives the feature, Handler is its member.
template <auto Part, auto Handler>
void PagePart(CPropPageSearch& page, const CString& code, const CString& payload, UINT port, const CString& address)
{
    Call<Handler>((page.*Part)(), code, payload, port, address);
}

template <auto Handler>
constexpr PageHandler LeaveWords = PagePart<&CPropPageSearch::LeaveWords, Handler>;

template <auto Handler>
constexpr PageHandler CardCentre = PagePart<&CPropPageSearch::CardCentre, Handler>;

template <auto Handler>
void Bytes(CVornasilDlg& window, const char* datagram, int length, UINT port, const CString& address)
{
    (window.*Handler)(datagram, length, port, address);
}

constexpr SenderRule kFromServer{Sender::Server, 0};
constexpr SenderRule kFromOwnMachine{Sender::OwnMachine, 0};
// A server datagram meant for one member: his ID in field n.
constexpr SenderRule ServerTo(int n)
{
    return {Sender::Server, n};
}

const std::vector<Route> kRoutes = {
    // File-transfer tunnel: the local file programs out, the server's relay in.
    {kCodeFileCommandData, kFromOwnMachine, nullptr, nullptr, Bytes<&CVornasilDlg::RelayFileEnvelope>},
    {kCodeReceiveFileComm, kFromOwnMachine, nullptr, nullptr, Bytes<&CVornasilDlg::RelayFileEnvelope>},
    {kCodeFileCommandDataOk, ServerTo(1), nullptr, nullptr, Bytes<&CVornasilDlg::PassFileAnswer>},
    {kCodeReceiveFileCommOk, ServerTo(1), nullptr, nullptr, Bytes<&CVornasilDlg::PassFileAnswer>},
    // The card publisher's hand-over and the card notes' answer.
    {kCodeWpsGetDataInit, kFromOwnMachine, Window<&CVornasilDlg::OnPublisherHandOver>, nullptr},
    {kCodeVrmEditPsIDNeiok1, kFromServer, Window<&CVornasilDlg::OnNotesCardRecoded>, nullptr},
    // Flash-player windows.
    {kCodeSetAttribIniStart, kFromOwnMachine, Window<&CVornasilDlg::OnMorvekRegistration>, nullptr},
    {kCodeSetAttribCancel, kFromOwnMachine, Window<&CVornasilDlg::OnMorvekCancel>, nullptr},
    {kCodeSetAttrOutTransmt, kFromOwnMachine, Window<&CVornasilDlg::OnMorvekMessage>, nullptr},
    // Account statement.
    {kCodeMoneySearchInOut, kFromOwnMachine, Window<&CVornasilDlg::OnStatementQuery>, nullptr},
    {kCodeMoneySearchInOutOk, kFromServer, Window<&CVornasilDlg::OnStatementAnswer>, nullptr},
    // Chat windows.
    {kCodeShortCentIniStart, kFromOwnMachine, Window<&CVornasilDlg::OnChatWindowOpened>, nullptr},
    {kCodeShortCentCancel, kFromOwnMachine, Window<&CVornasilDlg::OnChatWindowClosed>, nullptr},
    {kCodeShortCentMsgKept, kFromOwnMachine, Window<&CVornasilDlg::OnChatWindowMessageKept>, nullptr},
    {kCodeJxxDataOutTransmt, kFromOwnMachine, Window<&CVornasilDlg::OnChatWindowOwnMessage>, nullptr},
    // Presence.
    {kCodeIpaddLoginChangOk, kFromServer, Window<&CVornasilDlg::OnLoginAcknowledged>, nullptr},
    {kCodeStopMyIpaddChang, kFromServer, Window<&CVornasilDlg::OnSignedInElsewhere>, nullptr},
    {kCodeAreYouOnlineUID1, kFromServer, Window<&CVornasilDlg::OnAreYouOnline>, nullptr},
    {kCodeHeIsOnlineOkID, kFromServer, Window<&CVornasilDlg::OnShownOnline>, nullptr},
    // Chat traffic and file offers. A peer's message is not checked for the receiver: the
    // server delivers it to the member's machine. The handler tells a chat window's
    // activity notice (this machine) from the server's acknowledgement.
    {kCodeJxxDataOutAll, kFromServer, Window<&CVornasilDlg::OnPeerMessageDatagram>, nullptr},
    {kCodeJxxDataOutAllOk, {Sender::OwnMachineOrServer, 1}, Window<&CVornasilDlg::OnChatAcknowledgementDatagram>, nullptr},
    {kCodePleaseReceiveFile, ServerTo(1), Window<&CVornasilDlg::OnFileOfferDatagram>, nullptr},
    {kCodePondreloNoReceive, kFromOwnMachine, Window<&CVornasilDlg::OnOfferRefused>, nullptr},
    {kCodePleaseSetStreet, ServerTo(1), Window<&CVornasilDlg::OnSetStreet>, nullptr},
    // Profile and settings.
    {kCodeSelvonyraSaveAll, kFromOwnMachine, Window<&CVornasilDlg::SaveProfile>, nullptr},
    {kCodeSelvonyraAndCancel, kFromOwnMachine, Window<&CVornasilDlg::OnProfileProgramDone>, nullptr},
    {kCodeUserRefurbishOk, kFromServer, Window<&CVornasilDlg::OnProfileUpdated>, nullptr},
    {kCodeHoskandelChange, kFromOwnMachine, Window<&CVornasilDlg::OnSettingsChanged>, nullptr},
    // The workspace page: the server's answers and notices. The transfer notices name
    // the paying member first and the paid one second.
    {kCodePSHadGetDataOk, kFromServer, nullptr, Page<&CPropPageSearch::OnSearchResults>},
    {kCodeGetPsToOnlineOk, kFromServer, nullptr, Page<&CPropPageSearch::OnPushedCard>},
    {kCodeSearchGoodIAmOk, ServerTo(1), nullptr, CardCentre<&PageCardCentre::OnTransferPaid>},
    {kCodeSearchGoodGetMem, ServerTo(2), nullptr, CardCentre<&PageCardCentre::OnTransferReceived>},
    {kCodeDataBaseEndFind, kFromServer, nullptr, Page<&CPropPageSearch::OnNoRecords>},
    {kCodeIfHaveLeaveWorOk, kFromServer, nullptr, LeaveWords<&PageLeaveWords::OnNotice>},
    {kCodeLeaveWordsData2Ok, kFromServer, nullptr, LeaveWords<&PageLeaveWords::OnCommentPublished>},
    {kCodeLeaveWordsDaError, kFromServer, nullptr, LeaveWords<&PageLeaveWords::OnCommentRefused>},
    {kCodeVrmEditPsIDNeiC1, kFromServer, nullptr, Page<&CPropPageSearch::OnNoteCardSaved>},
    {kCodeUserRecordManOk, kFromServer, nullptr, Page<&CPropPageSearch::OnRecordManageReply>},
    {kCodePsmDataPublishOk, kFromServer, nullptr, Page<&CPropPageSearch::OnPublishConfirmation>},
    // The workspace page: the child programs' requests. Their handlers add their own
    // rules on top (the selected card, the submitted card, the paying window, rights and
    // prices). A payment names the member as the payer.
    {kCodeTalkAddFriends, kFromOwnMachine, nullptr, Page<&CPropPageSearch::HandleAddFriendRequest>},
    {kCodeSearchGoodTalk, {Sender::OwnMachine, 1}, nullptr, CardCentre<&PageCardCentre::OnTransferRequest>},
    {kCodePlimbStartZubTalk, kFromOwnMachine, nullptr, CardCentre<&PageCardCentre::OnBusinessTalkRequest>},
    {kCodeLeaveWordsPub1, kFromOwnMachine, nullptr, LeaveWords<&PageLeaveWords::OnPublished>},
    {kCodePondreloLWGetTime, kFromOwnMachine, nullptr, LeaveWords<&PageLeaveWords::OnNotifierPollTime>},
    {kCodeVrmCardDataPub, kFromOwnMachine, nullptr, Page<&CPropPageSearch::OnNoteCardSubmitted>},
    {kCodeVrmCardEditChg, kFromOwnMachine, nullptr, Page<&CPropPageSearch::OnNoteCardEdited>},
    {kCodePlimbSendFile, kFromOwnMachine, nullptr, CardCentre<&PageCardCentre::OnSendFileRequest>},
    {kCodePlimbAutoTalk, kFromOwnMachine, nullptr, CardCentre<&PageCardCentre::OnAutoTalkRequest>},
    {kCodePlimbAutoTalkStart, kFromOwnMachine, nullptr, CardCentre<&PageCardCentre::OnAutoTalkStart>},
    {kCodePlimbNewRecord, kFromOwnMachine, nullptr, Page<&CPropPageSearch::HandleNewRecordRequest>},
    {kCodePublishDataAll, kFromOwnMachine, nullptr, Page<&CPropPageSearch::OnPublisherRequest>},
    {kCodePravintPublishData, kFromOwnMachine, nullptr, Page<&CPropPageSearch::OnNewsCardsWritten>},
    {kCodeFindUseMember, kFromOwnMachine, nullptr, Page<&CPropPageSearch::HandleMemberSearch>},
    {kCodeTrellowenDelRec, kFromOwnMachine, nullptr, LeaveWords<&PageLeaveWords::OnManagerDeleteRequest>},
};

} // namespace

const std::vector<Route>& Routes()
{
    return kRoutes;
}

namespace {

// A code is twenty bytes that may differ anywhere: its first, middle and last eight bytes
// mixed, rather than every byte hashed in turn. Codes are still compared whole.
struct CodeHash {
    size_t operator()(std::string_view code) const
    {
        if (code.size() < 8)
            return std::hash<std::string_view>{}(code);
        std::uint64_t first, middle, last;
        std::memcpy(&first, code.data(), 8);
        std::memcpy(&middle, code.data() + (code.size() - 8) / 2, 8);
        std::memcpy(&last, code.data() + code.size() - 8, 8);
        std::uint64_t h = first * 0x9E3779B97F4A7C15ull ^ middle * 0xC2B2AE3D27D4EB4Full ^ last * 0x165667B19E3779F9ull
                          ^ code.size();
        return (size_t)(h ^ (h >> 29));
    }
};

} // namespace

const Route* FindRoute(std::string_view code)
{
    // Every datagram the hub takes is looked up here, the server's presence polls by the
    // thousand: the routes are indexed by their code once, the first route of a code winning
    // as a walk through the table would.
    static const std::unordered_map<std::string_view, const Route*, CodeHash> byCode = [] {
        std::unordered_map<std::string_view, const Route*, CodeHash> index;
        for (const Route& route : kRoutes)
            index.emplace(route.code, &route);
        return index;
    }();
    auto found = byCode.find(code);
    return found == byCode.end() ? nullptr : found->second;
}
