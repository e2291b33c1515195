// The one table of who may send each code the main client takes.
#include "SenderRules.h"

#include "CommandDatagram.h"

namespace {

const std::vector<SenderRule> kRules = {
    // File-transfer tunnel: the local file programs out, the server's relay in.
    {"file_command_data___", Sender::OwnMachine, 0},
    {"receive_file_comm___", Sender::OwnMachine, 0},
    {"file_command_data_ok", Sender::Server, 1},
    {"receive_file_comm_ok", Sender::Server, 1},
    // The hub's own.
    {"wps_get_data_init___", Sender::OwnMachine, 0},
    {"vrm_edit_psID_neiok1", Sender::Server, 0},
    // Flash-player windows.
    {"set_attrib_ini_start", Sender::OwnMachine, 0},
    {"set_attrib__Cancel__", Sender::OwnMachine, 0},
    {"set_attr_out_transmt", Sender::OwnMachine, 0},
    // Account statement.
    {"Money_search_inOut__", Sender::OwnMachine, 0},
    {"Money_search_inOutOk", Sender::Server, 0},
    // Chat windows.
    {"short_cent_ini_start", Sender::OwnMachine, 0},
    {"short_cent_Cancel___", Sender::OwnMachine, 0},
    {"jxx_data_out_transmt", Sender::OwnMachine, 0},
    // Presence.
    {"Ipadd_Login_Chang_ok", Sender::Server, 0},
    {"stop_myIpadd_Chang__", Sender::Server, 0},
    {"Are_You_Online_uID?1", Sender::Server, 0},
    {"He_is_online_ok_ID__", Sender::Server, 0},
    // Chat traffic and file offers. A peer's message is not checked for the receiver: the
    // server delivers it to the member's machine. The handler tells a chat window's
    // activity notice (this machine) from the server's acknowledgement.
    {"jxx_data_out_all____", Sender::Server, 0},
    {"jxx_data_out_all_ok_", Sender::OwnMachineOrServer, 1},
    {"please_receive_file_", Sender::Server, 1},
    {"pondrelo_no_receive_", Sender::OwnMachine, 0},
    {"please_set_street___", Sender::Server, 1},
    // Profile and settings.
    {"Selvonyra_save_all__", Sender::OwnMachine, 0},
    {"Selvonyra_and_cancel", Sender::OwnMachine, 0},
    {"user_Refurbish_ok___", Sender::Server, 0},
    {"Hoskandel_change____", Sender::OwnMachine, 0},
    // The workspace page: the server's answers and notices. The transfer notices name
    // the paying member first and the paid one second.
    {"PS_had_get_data__ok_", Sender::Server, 0},
    {"get_ps_to_online_ok_", Sender::Server, 0},
    {"search_good_i_am_ok_", Sender::Server, 1},
    {"search_good_get_mem_", Sender::Server, 2},
    {"DataBase_End_find___", Sender::Server, 0},
    {"if_have_leave_wor_ok", Sender::Server, 0},
    {"leave_words_data2_ok", Sender::Server, 0},
    {"leave_words_da_error", Sender::Server, 0},
    {"vrm_edit_psID_nei_c1", Sender::Server, 0},
    {"user_record_man_ok__", Sender::Server, 0},
    {"psm_data_publish_ok_", Sender::Server, 0},
    // The workspace page: the child programs' requests. Their handlers add their own
    // rules on top (the selected card, the submitted card, the paying window, rights and
    // prices). A payment names the member as the payer.
    {"talk_add_friends____", Sender::OwnMachine, 0},
    {"search_good_talk____", Sender::OwnMachine, 1},
    {"plimb_start_Zub_talk", Sender::OwnMachine, 0},
    {"leave_words_pub_1___", Sender::OwnMachine, 0},
    {"pondreloLW_get_time_", Sender::OwnMachine, 0},
    {"vrm_card_data_pub___", Sender::OwnMachine, 0},
    {"vrm_card_edit_chg___", Sender::OwnMachine, 0},
    {"plimb_send_file_____", Sender::OwnMachine, 0},
    {"plimb_auto_talk_____", Sender::OwnMachine, 0},
    {"plimb_auto_talkStart", Sender::OwnMachine, 0},
    {"plimb_new_record____", Sender::OwnMachine, 0},
    {"publish_data_all____", Sender::OwnMachine, 0},
    {"Pravint_publish_data", Sender::OwnMachine, 0},
    {"find_use_member_____", Sender::OwnMachine, 0},
    {"Trellowen_del_rec___", Sender::OwnMachine, 0},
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

const SenderRule* FindSenderRule(const CString& code)
{
    for (const SenderRule& rule : kRules)
        if (code == rule.code)
            return &rule;
    return nullptr;
}

bool SenderAllowed(const CString& code, const CString& payload, const CString& address, const SenderFacts& facts)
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
        fromSender = facts.isOwnMachine(address);
        break;
    case Sender::OwnMachineOrServer:
        fromSender = facts.isOwnMachine(address) || facts.isServer(address);
        break;
    }
    if (!fromSender)
        return false;
    // A member without an ID yet is no addressee.
    return rule->ownIdField == 0 || (!facts.ownId.IsEmpty() && FieldOf(payload, rule->ownIdField) == facts.ownId);
}
