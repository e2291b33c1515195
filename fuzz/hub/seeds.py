#!/usr/bin/env python3
"""Writes the seed corpora of the window targets (fuzz/corpus/hub, login, talk,
card_centre) from the datagrams the windows' tests use, in the input format of
fuzzsupport::Split: per datagram a sender byte, two length bytes (high, low) and the bytes.

The sender byte is sender + 4 * choice. Senders: 0 the server, 1 the hub (this machine's
port 80), 2 a stranger, 3 another program of this machine. Choice bit 0: for the hub the
server's port 83 instead of 80; for the first datagram of the chat window and the card
centre, the other launch record (a sales talk, an automatic-talk card). Choice bits 1-4:
ticks of the window's timer after the datagram.

Run from anywhere: python3 fuzz/hub/seeds.py (the files are rewritten whole)."""
import os
import shutil

SERVER, HUB, STRANGER, OTHER = 0, 1, 2, 3
TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")

ME, HIM = "000123", "000777"


def dg(sender, text, choice=0):
    data = text.encode("gbk") if isinstance(text, str) else text
    return bytes([sender + 4 * choice, len(data) >> 8, len(data) & 0xFF]) + data


def port83(ticks=0):
    return 1 | (ticks << 1)


def ticks(n):
    return n << 1


def write(target, seeds):
    folder = os.path.join(TOP, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, datagrams in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"".join(datagrams))


def card_record(ps_id):
    fields = ["公司", "72", "n", "张三", "http://x.invalid", "标题" + ps_id, ps_id, "* 答疑", "50", "内容", "2024",
              "tel", "地址", "home", "cls", "答疑", "城", "餐饮100003", "3"]
    return "".join(f + "~@" for f in fields)


def search_answer(first, ids):
    return "PS_had_get_data__ok_%s~@%d~@" % (first, len(ids)) + "".join(card_record(i) for i in ids)


ONLINE = [dg(SERVER, "Ipadd_Login_Chang_ok"), dg(SERVER, "Ipadd_Login_Chang_ok", port83())]
CHAT = "jxx_data_out_all____4~@%s~@%s~@李四~@home.b~@[1]你好" % (ME, HIM)

hub = {
    "presence": ONLINE + [
        dg(SERVER, "He_is_online_ok_ID__000002~@3~@", port83()),
        dg(SERVER, "Are_You_Online_uID?1%s~@%s~@" % (ME, HIM), port83()),
        dg(SERVER, "Are_You_Online_uID?1%s~@000003~@rest~@" % ME),
        dg(SERVER, "stop_myIpadd_Chang__" + ME),
    ],
    "chat_incoming": ONLINE + [
        dg(SERVER, CHAT, port83()),
        dg(SERVER, CHAT, port83()),
        dg(SERVER, "jxx_data_out_all____1~@%s~@000004~@张三~@home.b~@[2]》对方已经退出！" % ME, port83(3)),
    ],
    "chat_window": ONLINE + [
        dg(OTHER, "short_cent_ini_start0~@" + HIM),
        dg(OTHER, "jxx_data_out_transmt127.0.0.77]jxx_data_out_to_ser_4~@%s~@%s~@名字~@h~@[4]x" % (HIM, ME)),
        dg(OTHER, "jxx_data_out_all_ok_%s~@%s~@m[7]x" % (ME, HIM)),
        dg(SERVER, "jxx_data_out_all_ok_%s~@%s~@[4]x" % (ME, HIM), port83()),
        dg(SERVER, CHAT, port83()),
        dg(OTHER, "short_cent_Cancel___0~@" + HIM, ticks(4)),
    ],
    "search_results": ONLINE + [
        dg(SERVER, search_answer("00", ["100001-%d" % i for i in range(1, 5)]), port83()),
        dg(SERVER, search_answer("18", ["100002-%d" % i for i in range(1, 3)]), port83(2)),
        dg(SERVER, "DataBase_End_find___", port83()),
        dg(SERVER, "get_ps_to_online_ok_200002-17~@96~@m~@Li~@net~@talk~@Co~@答疑~@10~@body~@rd~@tel~@addr~@",
           port83()),
    ],
    "files": ONLINE + [
        dg(SERVER, "please_receive_file_%s~@198.51.100.7~@4567~@%s~@报告.doc~@1024~@李四~@192.0.2.5~@" % (ME, HIM),
           port83()),
        dg(OTHER, "pondrelo_no_receive_127.77.1.1]4567"),
        dg(OTHER, "file_command_data___%s~@file_data_blocks_num000001abc" % HIM),
        dg(SERVER, "file_command_data_ok%s~@file_data_blocks_num000002x~@y" % ME, port83()),
        dg(OTHER, "receive_file_comm___%s~@file_ack" % HIM),
        dg(SERVER, b"receive_file_comm_ok000123~@ack\0with zero", port83()),
        dg(SERVER, "please_set_street___%s~@x" % ME, port83()),
    ],
    "profile": ONLINE + [
        dg(OTHER, "Selvonyra_save_all__%s~@王五~@0571-12345~@新地址~@新公司~@w@x.cn~@www.w.cn~@remark~@私人~@" % ME),
        dg(OTHER, "Selvonyra_and_cancel" + ME),
        dg(SERVER, "user_Refurbish_ok___%s~@127.77.1.1~@" % ME, port83()),
        dg(OTHER, "Hoskandel_change____100101"),
        dg(OTHER, "wps_get_data_init___" + ME),
        dg(SERVER, "vrm_edit_psID_neiok1a77", port83()),
    ],
    "flash_and_account": ONLINE + [
        dg(OTHER, "set_attrib_ini_start0~@%s~@" % ME),
        dg(OTHER, "set_attr_out_transmt127.0.0.9]user_Refurbish_all__%s~@" % ME),
        dg(OTHER, "set_attrib__Cancel__0~@%s~@" % ME),
        dg(OTHER, "Money_search_inOut__0~@10~@[dateTime] like  '26-12-14*' and [psID] = '%s'~@" % ME),
        dg(SERVER, "Money_search_inOutOk0~@1~@%s~@%s~@K币:120~@对话转帐~@26-12-14 10:01:02~@" % (ME, HIM), port83()),
    ],
    "transfer": ONLINE + [
        dg(OTHER, "search_good_talk____%s~@T1~@90~@" % HIM),
        dg(SERVER, "search_good_i_am_ok_%s~@%s~@90~@T1~@" % (ME, HIM), port83()),
        dg(SERVER, "search_good_get_mem_%s~@%s~@130~@" % (HIM, ME), port83()),
        dg(OTHER, "talk_add_friends____%s~@孙八~@home.c~@" % HIM),
        dg(OTHER, "find_use_member_____1]]%s]]李]]" % HIM),
    ],
    "card_centre_requests": ONLINE + [
        dg(OTHER, "plimb_auto_talk_____" + HIM),
        dg(OTHER, "plimb_auto_talkStart%s~@李四~@home.b~@100]]200]]5000" % HIM, ticks(3)),
        dg(OTHER, "plimb_start_Zub_talk龙井新茶~@答疑~@50~@2026-12-31~@home.b~@餐饮~@咨询~@河坊街~@%s-3~@" % HIM),
        dg(OTHER, "plimb_send_file_____%s~@李四~@home.b~@" % HIM),
        dg(OTHER, "plimb_new_record____%s-3" % HIM),
    ],
    "leave_words": ONLINE + [
        dg(SERVER, "if_have_leave_wor_ok1", port83()),
        dg(SERVER, "leave_words_data2_ok]%s]李四(lw:000001]标题]x]留言]完" % HIM, port83()),
        dg(OTHER, "pondreloLW_get_time_30"),
        dg(OTHER, "leave_words_pub_1___]%s]李四]标题]x]真话]完" % HIM),
        dg(SERVER, "leave_words_da_error", port83()),
        dg(OTHER, "Trellowen_del_rec___a000001"),
    ],
    "notes_cards": ONLINE + [
        dg(OTHER, "vrm_card_data_pub___记事~@正文"),
        dg(SERVER, "vrm_edit_psID_nei_c1a000001]记事正文", port83()),
        dg(OTHER, "vrm_card_edit_chg___a77]" + "x" * 43),
    ],
    "publishing": ONLINE + [
        dg(OTHER, "publish_data_all____5~@%s-3~@720~@" % ME),
        dg(SERVER, "psm_data_publish_ok_%s-3~@d1~@" % ME),
        dg(SERVER, "psm_data_publish_ok_%s-3~@d2~@" % ME),
        dg(SERVER, "user_record_man_ok__2%s-3" % ME, port83()),
        dg(OTHER, "Pravint_publish_data"),
    ],
    "strangers": [
        dg(STRANGER, "Are_You_Online_uID?1%s~@%s~@" % (ME, HIM)),
        dg(STRANGER, "file_command_data_ok%s~@inner_datagram______" % ME),
        dg(HUB, "unknown_code________x"),
        dg(STRANGER, CHAT),
        dg(SERVER, "go_to_system_now_ok_%s]]pw9]]" % ME),
    ],
}

LISTS = "]]群组甲0000012]Viz0000023]E卡通0001233]群组乙0007772]]]000002]管理员]h]朋友]]]"
ATTRIBUTES = "0" * 35 + "1" + "00" + "4" + "0" * 11

login = {
    "enters": [
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (ME, ATTRIBUTES)),
    ],
    "stopped": [
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (ME, ATTRIBUTES.replace("1", "0"))),
    ],
    "error_page": [
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@PlImb群组000009~@" % (ME, ATTRIBUTES.replace("1", "2"))),
    ],
    "long_attributes_then_time_out": [
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS, ticks(1)),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (ME, "1" * 60), ticks(15)),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (ME, "1" * 60), ticks(15)),
    ],
    "default_lists": [
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]" % ME),
        dg(OTHER, "go_to_system_now_ok_%s]]pw9]]000002]管理员]" % ME),
        dg(SERVER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (HIM, ATTRIBUTES)),
    ],
    "wrong_senders": [
        dg(HUB, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS),
        dg(STRANGER, "go_to_system_now_ok_%s]]pw9]]" % ME + LISTS),
        dg(STRANGER, "Get_member_attrib_ok%s~@1500~@%s~@x~@n~@" % (ME, ATTRIBUTES)),
    ],
}

TALK_IN = "jxx_data_out_all____4~@000123~@000456~@乙方~@home.b~@"
talk = {
    "messages": [
        dg(HUB, "short_cent_ini_st_ok"),
        dg(HUB, TALK_IN + "[1]你好"),
        dg(HUB, TALK_IN + "[1]你好"),
        dg(HUB, TALK_IN + "[2]" + "长" * 300, ticks(2)),
        dg(HUB, "jxx_data_out_all_ok_000456~@000123~@[1]"),
        dg(HUB, TALK_IN + "[3]》对方已经退出！"),
    ],
    "sale": [
        dg(HUB, "short_cent_ini_st_ok", 1),
        dg(HUB, "jxx_data_out_all____2~@000123~@000456~@乙方~@home.b~@[1]》请转【120】K币"),
        dg(HUB, "jxx_data_out_all____2~@000123~@000456~@乙方~@home.b~@[2]》需求确认：您需要的是【茶叶】"),
        dg(HUB, "search_good_talk_ok_T1]]90]]"),
        dg(HUB, "search_good_get_mem_000456]]130]]"),
        dg(HUB, "search_not_wirement_", ticks(3)),
    ],
    "friends": [
        dg(HUB, "talk_add_frie_ready_"),
        dg(HUB, "talk_add_fr_no_power"),
        dg(HUB, "talk_add_friend_ok__"),
    ],
    "closing": [
        dg(HUB, TALK_IN + "[1]再见"),
        dg(HUB, "short_main_Cancel___000999"),
        dg(HUB, "short_main_Cancel___000123"),
        dg(HUB, TALK_IN + "[2]晚了"),
    ],
    "taken_over": [
        dg(HUB, "plimb_change_Cancel_"),
    ],
    "wrong_senders": [
        dg(SERVER, TALK_IN + "[1]冒充"),
        dg(STRANGER, TALK_IN + "[1]冒充"),
        dg(OTHER, "short_main_Cancel___000123"),
    ],
}

centre = {
    "auto_talk": [
        dg(HUB, "plimb_auto_talk__ok_5000", 1),
        dg(OTHER, "auto_talk_good_ok___1"),
        dg(OTHER, "Brenk_send_data_to__李四]你好"),
        dg(OTHER, "Brenk_send_data_to__没有名字"),
    ],
    "wait_and_probe": [
        dg(HUB, "plimb_wait_2_second_000123", ticks(12)),
        dg(HUB, "plimb_wait_2_second_000123", ticks(12)),
        dg(HUB, "plimb_auto_tal_Bussy"),
    ],
    "answers": [
        dg(HUB, "plimb_start_Zub_ok__"),
        dg(HUB, "plimb_send_file__ok_"),
        dg(HUB, "plimb_new_record_ok_"),
        dg(HUB, "plimb_new_record_no_"),
        dg(HUB, "talk_add_friend_ok__"),
        dg(HUB, "talk_add_frie_ready_"),
        dg(HUB, "talk_add_fr_no_power"),
    ],
    "brenk_lifts": [
        dg(OTHER, "auto_talk_good_ok___0"),
        dg(OTHER, "Brenk_send_data_to__张三]好"),
        dg(HUB, "plimb_auto_talk__ok_4000"),
    ],
    "wrong_senders": [
        dg(STRANGER, "auto_talk_good_ok___1"),
        dg(SERVER, "plimb_auto_tal_Bussy"),
        dg(OTHER, "plimb_auto_tal_Bussy"),
        dg(STRANGER, "plimb_send_file__ok_"),
    ],
}

write("hub", hub)
write("login", login)
write("talk", talk)
write("card_centre", centre)
