// The hub's receive dispatch: every datagram that reaches UDP port 80 is read here,
// checked against its sender, and routed to the hub's own codes, the hub handlers in
// their fixed order, or the workspace page.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"

namespace {

// Who may send a code to the hub.
enum class Sender {
    Server,             // only the address the server's host resolves to
    OwnMachine,         // only a program of this machine (the own address)
    OwnMachineOrServer, // a chat window's notice, or the server's acknowledgement
};

struct SenderRule {
    const char* code;
    Sender sender;
};

// The codes the hub, its handlers and the workspace page take, and their senders. The
// page's own rules (a member ID field, the selected card) come on top of these.
const SenderRule kSenderRules[] = {
    // File-transfer tunnel.
    {"file_command_data___", Sender::OwnMachine},
    {"receive_file_comm___", Sender::OwnMachine},
    {"file_command_data_ok", Sender::Server},
    {"receive_file_comm_ok", Sender::Server},
    // The hub's own.
    {"wps_get_data_init___", Sender::OwnMachine},
    {"vrm_edit_psID_neiok1", Sender::Server},
    // Flash-player windows.
    {"set_attrib_ini_start", Sender::OwnMachine},
    {"set_attrib__Cancel__", Sender::OwnMachine},
    {"set_attr_out_transmt", Sender::OwnMachine},
    // Account statement.
    {"Money_search_inOut__", Sender::OwnMachine},
    {"Money_search_inOutOk", Sender::Server},
    // Chat windows.
    {"short_cent_ini_start", Sender::OwnMachine},
    {"short_cent_Cancel___", Sender::OwnMachine},
    {"jxx_data_out_transmt", Sender::OwnMachine},
    // Presence.
    {"Ipadd_Login_Chang_ok", Sender::Server},
    {"stop_myIpadd_Chang__", Sender::Server},
    {"Are_You_Online_uID?1", Sender::Server},
    {"He_is_online_ok_ID__", Sender::Server},
    // Chat traffic and file offers.
    {"jxx_data_out_all____", Sender::Server},
    {"jxx_data_out_all_ok_", Sender::OwnMachineOrServer},
    {"please_receive_file_", Sender::Server},
    {"pondrelo_no_receive_", Sender::OwnMachine},
    {"please_set_street___", Sender::Server},
    // Profile and settings.
    {"Selvonyra_save_all__", Sender::OwnMachine},
    {"Selvonyra_and_cancel", Sender::OwnMachine},
    {"user_Refurbish_ok___", Sender::Server},
    {"Hoskandel_change____", Sender::OwnMachine},
    // The workspace page: the server's answers and notices.
    {"PS_had_get_data__ok_", Sender::Server},
    {"get_ps_to_online_ok_", Sender::Server},
    {"search_good_i_am_ok_", Sender::Server},
    {"search_good_get_mem_", Sender::Server},
    {"DataBase_End_find___", Sender::Server},
    {"if_have_leave_wor_ok", Sender::Server},
    {"leave_words_data2_ok", Sender::Server},
    {"leave_words_da_error", Sender::Server},
    {"vrm_edit_psID_nei_c1", Sender::Server},
    {"user_record_man_ok__", Sender::Server},
    {"psm_data_publish_ok_", Sender::Server},
    // The workspace page: the child programs' requests.
    {"talk_add_friends____", Sender::OwnMachine},
    {"search_good_talk____", Sender::OwnMachine},
    {"plimb_start_Zub_talk", Sender::OwnMachine},
    {"leave_words_pub_1___", Sender::OwnMachine},
    {"pondreloLW_get_time_", Sender::OwnMachine},
    {"vrm_card_data_pub___", Sender::OwnMachine},
    {"vrm_card_edit_chg___", Sender::OwnMachine},
    {"plimb_send_file_____", Sender::OwnMachine},
    {"plimb_auto_talk_____", Sender::OwnMachine},
    {"plimb_auto_talkStart", Sender::OwnMachine},
    {"plimb_new_record____", Sender::OwnMachine},
    {"publish_data_all____", Sender::OwnMachine},
    {"find_use_member_____", Sender::OwnMachine},
    {"Trellowen_del_rec___", Sender::OwnMachine},
};

// True when the code's sender may send it; codes without a rule pass.
bool SenderAllowed(const CString& code, const CString& address)
{
    for (const SenderRule& rule : kSenderRules) {
        if (code != rule.code)
            continue;
        bool own = !g_ownUser.ownIp.IsEmpty() && address == g_ownUser.ownIp;
        switch (rule.sender) {
        case Sender::Server: return IsServerAddress(address) != FALSE;
        case Sender::OwnMachine: return own;
        case Sender::OwnMachineOrServer: return own || IsServerAddress(address);
        }
    }
    return true;
}

} // namespace

void CVornasilDlg::OnSocketReceive()
{
    if (!g_pSocket)
        return;
    CommandDatagram datagram;
    CString address;
    UINT port = 0;
    if (!ReceiveCommandDatagram(*g_pSocket, datagram, address, port))
        return;
    DispatchDatagram(datagram.code, datagram.payload, port, address);
}

void CVornasilDlg::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    // A datagram from a sender that may not send its code is dropped like an unknown one.
    if (!SenderAllowed(code, address))
        return;

    if (code == "short_cent_Cancel___")
        g_bChatOpening = 1;

    if (code == "file_command_data___" || code == "receive_file_comm___") {
        SendToServer(code + payload, kServerPortQuery, kServerHost);
        return;
    }
    if (code == "file_command_data_ok" || code == "receive_file_comm_ok") {
        CString memberId, inner;
        if (!SplitAtFirst(payload, kFieldMark, memberId, inner) || memberId != g_ownUser.id || memberId.IsEmpty())
            return;
        if (g_pSocket)
            SendText(*g_pSocket, inner, code == "file_command_data_ok" ? 91 : 90, g_ownUser.ownIp);
        return;
    }

    if (HandleMorvekWindowDatagram(code, payload, port, address))
        return;
    if (HandleAccountQueryDatagram(code, payload, port, address))
        return;
    if (HandleChatWindowDatagram(code, payload, port, address))
        return;
    if (HandlePresenceDatagram(code, payload, port, address))
        return;
    if (HandleChatDatagram(code, payload, port, address))
        return;
    if (HandleProfileDatagram(code, payload, port, address))
        return;

    if (code == "wps_get_data_init___") {
        if (!payload.IsEmpty() && payload == g_ownUser.id) {
            g_bButtonHoverArmed = 1;
            if (g_pSocket)
                SendText(*g_pSocket, "wps_get_data_init_ok" + g_ownUser.handOver, port, address);
        }
        return;
    }
    if (code == "vrm_edit_psID_neiok1") {
        SendToServer("vrm_edit_psID_nei_c_" + payload, kServerPortQuery, kServerHost);
        return;
    }

    PassToPage(code, payload, port, address);
}

void CVornasilDlg::PassToPage(const CString& code, const CString& payload, UINT port, const CString& address)
{
    m_page.DispatchDatagram(code, payload, port, address);
}
