// The one table of who may send each code the main client takes.
#include "SenderRules.h"

#include <string>
#include <unordered_map>

#include "CommandDatagram.h"
#include "WireCodes.h"

namespace {

const std::vector<SenderRule> kRules = {
    // File-transfer tunnel: the local file programs out, the server's relay in.
    {kCodeFileCommandData, Sender::OwnMachine, 0},
    {kCodeReceiveFileComm, Sender::OwnMachine, 0},
    {kCodeFileCommandDataOk, Sender::Server, 1},
    {kCodeReceiveFileCommOk, Sender::Server, 1},
    // The hub's own.
    {kCodeWpsGetDataInit, Sender::OwnMachine, 0},
    {kCodeVrmEditPsIDNeiok1, Sender::Server, 0},
    // Flash-player windows.
    {kCodeSetAttribIniStart, Sender::OwnMachine, 0},
    {kCodeSetAttribCancel, Sender::OwnMachine, 0},
    {kCodeSetAttrOutTransmt, Sender::OwnMachine, 0},
    // Account statement.
    {kCodeMoneySearchInOut, Sender::OwnMachine, 0},
    {kCodeMoneySearchInOutOk, Sender::Server, 0},
    // Chat windows.
    {kCodeShortCentIniStart, Sender::OwnMachine, 0},
    {kCodeShortCentCancel, Sender::OwnMachine, 0},
    {kCodeJxxDataOutTransmt, Sender::OwnMachine, 0},
    // Presence.
    {kCodeIpaddLoginChangOk, Sender::Server, 0},
    {kCodeStopMyIpaddChang, Sender::Server, 0},
    {kCodeAreYouOnlineUID1, Sender::Server, 0},
    {kCodeHeIsOnlineOkID, Sender::Server, 0},
    // Chat traffic and file offers. A peer's message is not checked for the receiver: the
    // server delivers it to the member's machine. The handler tells a chat window's
    // activity notice (this machine) from the server's acknowledgement.
    {kCodeJxxDataOutAll, Sender::Server, 0},
    {kCodeJxxDataOutAllOk, Sender::OwnMachineOrServer, 1},
    {kCodePleaseReceiveFile, Sender::Server, 1},
    {kCodePondreloNoReceive, Sender::OwnMachine, 0},
    {kCodePleaseSetStreet, Sender::Server, 1},
    // Profile and settings.
    {kCodeSelvonyraSaveAll, Sender::OwnMachine, 0},
    {kCodeSelvonyraAndCancel, Sender::OwnMachine, 0},
    {kCodeUserRefurbishOk, Sender::Server, 0},
    {kCodeHoskandelChange, Sender::OwnMachine, 0},
    // The workspace page: the server's answers and notices. The transfer notices name
    // the paying member first and the paid one second.
    {kCodePSHadGetDataOk, Sender::Server, 0},
    {kCodeGetPsToOnlineOk, Sender::Server, 0},
    {kCodeSearchGoodIAmOk, Sender::Server, 1},
    {kCodeSearchGoodGetMem, Sender::Server, 2},
    {kCodeDataBaseEndFind, Sender::Server, 0},
    {kCodeIfHaveLeaveWorOk, Sender::Server, 0},
    {kCodeLeaveWordsData2Ok, Sender::Server, 0},
    {kCodeLeaveWordsDaError, Sender::Server, 0},
    {kCodeVrmEditPsIDNeiC1, Sender::Server, 0},
    {kCodeUserRecordManOk, Sender::Server, 0},
    {kCodePsmDataPublishOk, Sender::Server, 0},
    // The workspace page: the child programs' requests. Their handlers add their own
    // rules on top (the selected card, the submitted card, the paying window, rights and
    // prices). A payment names the member as the payer.
    {kCodeTalkAddFriends, Sender::OwnMachine, 0},
    {kCodeSearchGoodTalk, Sender::OwnMachine, 1},
    {kCodePlimbStartZubTalk, Sender::OwnMachine, 0},
    {kCodeLeaveWordsPub1, Sender::OwnMachine, 0},
    {kCodePondreloLWGetTime, Sender::OwnMachine, 0},
    {kCodeVrmCardDataPub, Sender::OwnMachine, 0},
    {kCodeVrmCardEditChg, Sender::OwnMachine, 0},
    {kCodePlimbSendFile, Sender::OwnMachine, 0},
    {kCodePlimbAutoTalk, Sender::OwnMachine, 0},
    {kCodePlimbAutoTalkStart, Sender::OwnMachine, 0},
    {kCodePlimbNewRecord, Sender::OwnMachine, 0},
    {kCodePublishDataAll, Sender::OwnMachine, 0},
    {kCodePravintPublishData, Sender::OwnMachine, 0},
    {kCodeFindUseMember, Sender::OwnMachine, 0},
    {kCodeTrellowenDelRec, Sender::OwnMachine, 0},
};

const std::vector<const char*> kHubTaken = {
    // The hub's own: the file-transfer tunnel, the hand-over and the card notes' answer.
    kCodeFileCommandData, kCodeReceiveFileComm, kCodeFileCommandDataOk, kCodeReceiveFileCommOk,
    kCodeWpsGetDataInit, kCodeVrmEditPsIDNeiok1,
    // Flash-player windows.
    kCodeSetAttribIniStart, kCodeSetAttribCancel, kCodeSetAttrOutTransmt,
    // Account statement.
    kCodeMoneySearchInOut, kCodeMoneySearchInOutOk,
    // Chat windows.
    kCodeShortCentIniStart, kCodeShortCentCancel, kCodeJxxDataOutTransmt,
    // Presence.
    kCodeIpaddLoginChangOk, kCodeStopMyIpaddChang, kCodeAreYouOnlineUID1, kCodeHeIsOnlineOkID,
    // Chat traffic and file offers.
    kCodeJxxDataOutAll, kCodeJxxDataOutAllOk, kCodePleaseReceiveFile, kCodePondreloNoReceive, kCodePleaseSetStreet,
    // Profile and settings.
    kCodeSelvonyraSaveAll, kCodeSelvonyraAndCancel, kCodeUserRefurbishOk, kCodeHoskandelChange,
};

// Field n (from 1) of a "~@" list; empty when the list has fewer fields.
CString FieldOf(const CString& payload, int n)
{
    CString rest = payload, field;
    for (int i = 0; i < n; i++)
        field = TakeField(rest, kFieldMark);
    return field;
}

} // namespace

const std::vector<SenderRule>& SenderRules()
{
    return kRules;
}

const std::vector<const char*>& HubTakenCodes()
{
    return kHubTaken;
}

const SenderRule* FindSenderRule(const CString& code)
{
    // Every datagram the hub takes is looked up here, the server's presence polls by the
    // thousand: the rules are indexed by their code once, the first rule of a code winning
    // as a walk through the table would.
    static const std::unordered_map<std::string, const SenderRule*> byCode = [] {
        std::unordered_map<std::string, const SenderRule*> index;
        for (const SenderRule& rule : kRules)
            index.emplace(rule.code, &rule);
        return index;
    }();
    auto found = byCode.find(code.str());
    return found == byCode.end() ? nullptr : found->second;
}

bool SenderAllowed(const CString& code, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts)
{
    const SenderRule* rule = FindSenderRule(code);
    if (!rule)
        return true;
    bool fromSender = false;
    switch (rule->sender) {
    case Sender::Server:
        fromSender = facts.isServer(address);
        break;
    case Sender::OwnMachine:
        fromSender = facts.isOwnProgram(address, port);
        break;
    case Sender::OwnMachineOrServer:
        fromSender = facts.isServer(address) || facts.isOwnProgram(address, port);
        break;
    }
    if (!fromSender)
        return false;
    // A member without an ID yet is no addressee.
    return rule->ownIdField == 0 || (!facts.ownId.IsEmpty() && FieldOf(payload, rule->ownIdField) == facts.ownId);
}
