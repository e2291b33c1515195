// The command codes: the first 20 bytes of every datagram between the programs, the
// server and the peers. Each is named here once; a misspelt name fails to compile.
#pragma once

#include <cstddef>
#include <iterator>

// Signing on and off: the local sign-in service, the member's attributes, leaving.
inline constexpr const char* kCodeGoToSystemNow = "go_to_system_now____";
// Every code is exactly 20 bytes, padded with underscores: "go_to_system_now_ok_" is go, to,
// system, now and ok, with five underscores, which makes 20.
inline constexpr const char* kCodeGoToSystemNowOk = "go_to_system_now_ok_";
inline constexpr const char* kCodeGetMemberAttrib2 = "Get_member_attrib2__";
inline constexpr const char* kCodeGetMemberAttribOk = "Get_member_attrib_ok";
inline constexpr const char* kCodeShortMainCancel = "short_main_Cancel___";
inline constexpr const char* kCodeLoginOutCancel = "login_out_Cancel____";

// Presence: the member's address with the server, and who of the others is online.
inline constexpr const char* kCodeIpaddLoginChange = "Ipadd_Login_Change__";
// Some names shorten a word so that the answer still fits in 20 bytes; here "Chang" makes room for
// "_ok".
inline constexpr const char* kCodeIpaddLoginChangOk = "Ipadd_Login_Chang_ok";
inline constexpr const char* kCodeMyIpaddChange = "My_Ipadd_Change_____";
inline constexpr const char* kCodeStopMyIpaddChang = "stop_myIpadd_Chang__";
// Only the length and the text of a code are checked, so any byte, such as '?', may appear in one.
inline constexpr const char* kCodeAreYouOnlineUID1 = "Are_You_Online_uID?1";
inline constexpr const char* kCodeHeIsOnlineOkID = "He_is_online_ok_ID__";
inline constexpr const char* kCodeIfOnlGetHisIpadd = "If_Onl_Get_his_Ipadd";
inline constexpr const char* kCodeCSIsOnlineTel1 = "CS_is_Online__Tel1__";

// Chat windows and their traffic through the hub and the server.
inline constexpr const char* kCodeShortCentIniStart = "short_cent_ini_start";
// "start" is cut to "st" so that "_ok" fits: "short_cent_ini_st_ok" is 20 bytes.
inline constexpr const char* kCodeShortCentIniStOk = "short_cent_ini_st_ok";
inline constexpr const char* kCodeShortCentCancel = "short_cent_Cancel___";
// A chat window has put a peer's message into its transcript: only now does the hub
// acknowledge it to the server.
inline constexpr const char* kCodeShortCentMsgKept = "short_cent_msg_kept_";
inline constexpr const char* kCodeJxxDataOutTransmt = "jxx_data_out_transmt";
inline constexpr const char* kCodeJxxDataOutToSer = "jxx_data_out_to_ser_";
inline constexpr const char* kCodeJxxDataOutAll = "jxx_data_out_all____";
// This answer differs from kCodeJxxDataOutAll only in its last four bytes; the two codes stay
// distinct because the check below compares all 20.
inline constexpr const char* kCodeJxxDataOutAllOk = "jxx_data_out_all_ok_";
inline constexpr const char* kCodeJxxDataToSerOk = "jxx_data_to_ser__ok_";

// File transfer: the relay envelopes, the offer and call-back, the blocks and the controls.
inline constexpr const char* kCodeFileCommandData = "file_command_data___";
// There is no padding here, since the words fill the 20 bytes exactly: file, command, data and ok
// with three underscores.
inline constexpr const char* kCodeFileCommandDataOk = "file_command_data_ok";
inline constexpr const char* kCodeReceiveFileComm = "receive_file_comm___";
inline constexpr const char* kCodeReceiveFileCommOk = "receive_file_comm_ok";
inline constexpr const char* kCodePleaseReceiveFile = "please_receive_file_";
inline constexpr const char* kCodePleaseSetStreet = "please_set_street___";
inline constexpr const char* kCodePleaseSetStreetOk = "please_set_street_ok";
inline constexpr const char* kCodePleaseOkReceive = "please_ok_receive___";
inline constexpr const char* kCodePleaseNoReceive = "please_no_receive___";
inline constexpr const char* kCodePondreloNoReceive = "pondrelo_no_receive_";
inline constexpr const char* kCodeFileSendBreak = "file_Send_break_____";
inline constexpr const char* kCodeFileDataBlocksNum = "file_data_blocks_num";
inline constexpr const char* kCodeGiveMeFileDataOk = "Give_me_file_data_ok";

// Downloads and updates: the file list and the answer that there is nothing new.
inline constexpr const char* kCodeNewVerKavrinotStart = "NewVerKavrinot_start";
inline constexpr const char* kCodeNotNewVersionOk = "not_New_Version_ok__";

// Flash-player windows.
inline constexpr const char* kCodeSetAttribIniStart = "set_attrib_ini_start";
inline constexpr const char* kCodeSetAttribIniStOk = "set_attrib_ini_st_ok";
inline constexpr const char* kCodeSetAttribCancel = "set_attrib__Cancel__";
inline constexpr const char* kCodeSetAttrOutTransmt = "set_attr_out_transmt";
inline constexpr const char* kCodeSetAttrGetComment = "set_attr_get_comment";

// Account statement.
inline constexpr const char* kCodeMoneySearchInOut = "Money_search_inOut__";
// Case matters: codes are compared byte by byte, so "Ok" and "ok" would give two different codes.
inline constexpr const char* kCodeMoneySearchInOutOk = "Money_search_inOutOk";

// Profile and settings.
inline constexpr const char* kCodeSelvonyraSaveAll = "Selvonyra_save_all__";
inline constexpr const char* kCodeSelvonyraAndCancel = "Selvonyra_and_cancel";
inline constexpr const char* kCodeSelvonyraSaveOk = "Selvonyra_save_ok___";
inline constexpr const char* kCodeUserRefurbishAll = "user_Refurbish_all__";
inline constexpr const char* kCodeUserRefurbishOk = "user_Refurbish_ok___";
inline constexpr const char* kCodeHoskandelChange = "Hoskandel_change____";

// Card search: the query, its results, pushed cards, member search and view counts.
inline constexpr const char* kCodePSGetDataTelIp = "PS_get_data_Tel_Ip__";
inline constexpr const char* kCodePSHadGetDataOk = "PS_had_get_data__ok_";
inline constexpr const char* kCodeDataBaseEndFind = "DataBase_End_find___";
inline constexpr const char* kCodeGetPsToOnlineUse = "get_ps_to_online_use";
inline constexpr const char* kCodeGetPsToOnlineOk = "get_ps_to_online_ok_";
inline constexpr const char* kCodeFindUseMember = "find_use_member_____";
inline constexpr const char* kCodeClickNumsAdd1 = "click_nums_add_1____";

// The card centre: talks, file sends, records and its window's placement.
inline constexpr const char* kCodePlimbAutoTalk = "plimb_auto_talk_____";
inline constexpr const char* kCodePlimbAutoTalkStart = "plimb_auto_talkStart";
// This code and kCodePlimbAutoTalk share their first 17 bytes and first differ at byte 17 ('o'
// against '_').
inline constexpr const char* kCodePlimbAutoTalkOk = "plimb_auto_talk__ok_";
inline constexpr const char* kCodePlimbAutoTalBussy = "plimb_auto_tal_Bussy";
inline constexpr const char* kCodePlimbAutoTalReady = "plimb_auto_tal_ready";
inline constexpr const char* kCodePlimbChangeCancel = "plimb_change_Cancel_";
inline constexpr const char* kCodePlimbWait2Second = "plimb_wait_2_second_";
inline constexpr const char* kCodePlimbStartZubTalk = "plimb_start_Zub_talk";
inline constexpr const char* kCodePlimbStartZubOk = "plimb_start_Zub_ok__";
inline constexpr const char* kCodePlimbSendFile = "plimb_send_file_____";
inline constexpr const char* kCodePlimbSendFileOk = "plimb_send_file__ok_";
inline constexpr const char* kCodePlimbNewRecord = "plimb_new_record____";
inline constexpr const char* kCodePlimbNewRecordOk = "plimb_new_record_ok_";
inline constexpr const char* kCodePlimbNewRecordNo = "plimb_new_record_no_";
inline constexpr const char* kCodePlimbLeftDownXYChg = "plimb_LeftDownXY_chg";
inline constexpr const char* kCodePlimbShowBrenk = "plimb_show_brenk____";
inline constexpr const char* kCodePlimbListHistory = "plimb_list_history__";
inline constexpr const char* kCodePlimbCancelCancel = "plimb_cancel_cancel_";
inline constexpr const char* kCodeAutoTalkGoodOk = "auto_talk_good_ok___";
inline constexpr const char* kCodeBrenkSendDataTo = "Brenk_send_data_to__";

// Friends and groups: friend requests, the friend list, group rights.
inline constexpr const char* kCodeTalkAddFriends = "talk_add_friends____";
inline constexpr const char* kCodeTalkAddFriendOk = "talk_add_friend_ok__";
inline constexpr const char* kCodeTalkAddFrieReady = "talk_add_frie_ready_";
inline constexpr const char* kCodeTalkAddFrNoPower = "talk_add_fr_no_power";
inline constexpr const char* kCodeSaveMyFriends = "save_my_friends_____";
inline constexpr const char* kCodeChangeUse823but = "change_use8_23but___";

// Paid transfers between members.
inline constexpr const char* kCodeSearchGoodTalk = "search_good_talk____";
inline constexpr const char* kCodeSearchGoodTalkOk = "search_good_talk_ok_";
inline constexpr const char* kCodeSearchGoodIAm = "search_good_i_am____";
inline constexpr const char* kCodeSearchGoodIAmOk = "search_good_i_am_ok_";
inline constexpr const char* kCodeSearchGoodGetMem = "search_good_get_mem_";
inline constexpr const char* kCodeSearchNotWirement = "search_not_wirement_";

// Left words: publishing, reading, polling and deleting them.
inline constexpr const char* kCodeLeaveWordsPub1 = "leave_words_pub_1___";
// The hub's answer to the leave-a-message window: "1" kept and on its way, "0" not.
inline constexpr const char* kCodeLeaveWordsPubDone = "leave_words_pub_done";
inline constexpr const char* kCodeLeaveWordsRead1 = "leave_words_read_1__";
inline constexpr const char* kCodeLeaveWordsData2Ok = "leave_words_data2_ok";
inline constexpr const char* kCodeLeaveWordsDaError = "leave_words_da_error";
inline constexpr const char* kCodeIfHaveLeaveWord = "if_have_leave_word__";
inline constexpr const char* kCodeIfHaveLeaveWorOk = "if_have_leave_wor_ok";
inline constexpr const char* kCodePondreloLWGetTime = "pondreloLW_get_time_";
inline constexpr const char* kCodeTrellowenDelRec = "Trellowen_del_rec___";
inline constexpr const char* kCodeTrellowenDelRecOk = "Trellowen_del_rec_ok";

// Site cards, card notes and the hand-over to the card publisher.
inline constexpr const char* kCodeVrmCardDataPub = "vrm_card_data_pub___";
inline constexpr const char* kCodeVrmCardEditChg = "vrm_card_edit_chg___";
// The hub's answer to a card editor: "1" kept and on its way, "0" not.
inline constexpr const char* kCodeVrmCardDataDone = "vrm_card_data_done__";
inline constexpr const char* kCodeVrmEditPsIDNei = "vrm_edit_psID_nei___";
inline constexpr const char* kCodeVrmEditPsIDNeiC = "vrm_edit_psID_nei_c_";
inline constexpr const char* kCodeVrmEditPsIDNeiC1 = "vrm_edit_psID_nei_c1";
inline constexpr const char* kCodeVrmEditPsIDNeiok1 = "vrm_edit_psID_neiok1";
inline constexpr const char* kCodeWpsGetDataInit = "wps_get_data_init___";
inline constexpr const char* kCodeWpsGetDataInitOk = "wps_get_data_init_ok";

// Publishing offers and keeping records.
inline constexpr const char* kCodePublishDataAll = "publish_data_all____";
inline constexpr const char* kCodePsmDataPublishAll = "psm_data_publish_all";
inline constexpr const char* kCodePsmDataPublishOk = "psm_data_publish_ok_";
inline constexpr const char* kCodePravintPublishData = "Pravint_publish_data";
inline constexpr const char* kCodeUserRecordManage = "user_record_manage__";
inline constexpr const char* kCodeUserRecordManOk = "user_record_man_ok__";

// Every code above, once.
inline constexpr const char* kWireCodes[] = {
    kCodeGoToSystemNow, kCodeGoToSystemNowOk, kCodeGetMemberAttrib2, kCodeGetMemberAttribOk, kCodeShortMainCancel,
    kCodeLoginOutCancel, kCodeIpaddLoginChange, kCodeIpaddLoginChangOk, kCodeMyIpaddChange, kCodeStopMyIpaddChang,
    kCodeAreYouOnlineUID1, kCodeHeIsOnlineOkID, kCodeIfOnlGetHisIpadd, kCodeCSIsOnlineTel1, kCodeShortCentIniStart,
    kCodeShortCentIniStOk, kCodeShortCentCancel, kCodeShortCentMsgKept, kCodeJxxDataOutTransmt, kCodeJxxDataOutToSer, kCodeJxxDataOutAll,
    kCodeJxxDataOutAllOk, kCodeJxxDataToSerOk, kCodeFileCommandData, kCodeFileCommandDataOk, kCodeReceiveFileComm,
    kCodeReceiveFileCommOk, kCodePleaseReceiveFile, kCodePleaseSetStreet, kCodePleaseSetStreetOk, kCodePleaseOkReceive,
    kCodePleaseNoReceive, kCodePondreloNoReceive, kCodeFileSendBreak, kCodeFileDataBlocksNum, kCodeGiveMeFileDataOk,
    kCodeNewVerKavrinotStart, kCodeNotNewVersionOk, kCodeSetAttribIniStart, kCodeSetAttribIniStOk, kCodeSetAttribCancel,
    kCodeSetAttrOutTransmt, kCodeSetAttrGetComment, kCodeMoneySearchInOut, kCodeMoneySearchInOutOk,
    kCodeSelvonyraSaveAll, kCodeSelvonyraAndCancel, kCodeSelvonyraSaveOk, kCodeUserRefurbishAll, kCodeUserRefurbishOk,
    kCodeHoskandelChange, kCodePSGetDataTelIp, kCodePSHadGetDataOk, kCodeDataBaseEndFind, kCodeGetPsToOnlineUse,
    kCodeGetPsToOnlineOk, kCodeFindUseMember, kCodeClickNumsAdd1, kCodePlimbAutoTalk, kCodePlimbAutoTalkStart,
    kCodePlimbAutoTalkOk, kCodePlimbAutoTalBussy, kCodePlimbAutoTalReady, kCodePlimbChangeCancel, kCodePlimbWait2Second,
    kCodePlimbStartZubTalk, kCodePlimbStartZubOk, kCodePlimbSendFile, kCodePlimbSendFileOk, kCodePlimbNewRecord,
    kCodePlimbNewRecordOk, kCodePlimbNewRecordNo, kCodePlimbLeftDownXYChg, kCodePlimbShowBrenk, kCodePlimbListHistory,
    kCodePlimbCancelCancel, kCodeAutoTalkGoodOk, kCodeBrenkSendDataTo, kCodeTalkAddFriends, kCodeTalkAddFriendOk,
    kCodeTalkAddFrieReady, kCodeTalkAddFrNoPower, kCodeSaveMyFriends, kCodeChangeUse823but, kCodeSearchGoodTalk,
    kCodeSearchGoodTalkOk, kCodeSearchGoodIAm, kCodeSearchGoodIAmOk, kCodeSearchGoodGetMem, kCodeSearchNotWirement,
    kCodeLeaveWordsPub1, kCodeLeaveWordsPubDone, kCodeLeaveWordsRead1, kCodeLeaveWordsData2Ok, kCodeLeaveWordsDaError, kCodeIfHaveLeaveWord,
    kCodeIfHaveLeaveWorOk, kCodePondreloLWGetTime, kCodeTrellowenDelRec, kCodeTrellowenDelRecOk, kCodeVrmCardDataPub,
    kCodeVrmCardEditChg, kCodeVrmCardDataDone, kCodeVrmEditPsIDNei, kCodeVrmEditPsIDNeiC, kCodeVrmEditPsIDNeiC1, kCodeVrmEditPsIDNeiok1,
    kCodeWpsGetDataInit, kCodeWpsGetDataInitOk, kCodePublishDataAll, kCodePsmDataPublishAll, kCodePsmDataPublishOk,
    kCodePravintPublishData, kCodeUserRecordManage, kCodeUserRecordManOk,
};

// A code is 20 bytes, and no two are alike.
consteval bool WireCodesWellFormed()
{
    // This must match the length that every datagram's code occupies; changing it changes the
    // check for every code at once.
    constexpr std::size_t kLength = 20;
    for (const char* code : kWireCodes) {
        std::size_t n = 0;
        // The loop counts up to the terminator by hand because std::strlen cannot be called in a
        // constant expression.
        while (code[n] != '\0')
            n++;
        // A code of any other length fails the whole check and so stops the build at the
        // static_assert.
        if (n != kLength)
            return false;
    }
    // By index: two literals' addresses cannot be compared in a constant expression.
    constexpr std::size_t kCount = std::size(kWireCodes);
    // Each unordered pair is compared once (b starts after a), so a code is never compared with
    // itself.
    for (std::size_t a = 0; a < kCount; a++)
        for (std::size_t b = a + 1; b < kCount; b++) {
            std::size_t i = 0;
            // Reading 20 bytes stays within both codes, because the first loop has already
            // rejected any code of another length.
            while (i < kLength && kWireCodes[a][i] == kWireCodes[b][i])
                i++;
            // i reaches 20 only when every byte matched, that is when two entries hold the same
            // text, even under different names.
            if (i == kLength)
                return false;
        }
    return true;
}
// The check runs at compile time, so a wrong length or a repeated code fails the build with this
// message.
static_assert(WireCodesWellFormed(), "a command code is not 20 bytes, or two are alike");
