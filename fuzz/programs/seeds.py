#!/usr/bin/env python3
"""Writes the seed inputs of the small programs' receive-dispatch targets into
fuzz/corpus/<target>/, from the datagrams the programs' in-process tests send.

An input is datagrams, each a sender byte (0 the server at the program's server port,
1 the hub at UDP 80 of the own machine, 2 a stranger, 3 another port of the own machine),
two length bytes (big-endian) and the bytes. The first byte's upper six bits choose the
target's start where it has more than one (see each target).
    python3 fuzz/programs/seeds.py
"""
import os

SERVER, HUB, STRANGER, OWN_OTHER = 0, 1, 2, 3
TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def b(text):
    return text.encode("gbk") if isinstance(text, str) else text


def seed(datagrams, variant=0):
    out = bytearray()
    for i, (sender, data) in enumerate(datagrams):
        data = b(data)
        first = sender | (variant << 2 if i == 0 else 0)
        out += bytes([first, len(data) >> 8, len(data) & 0xFF]) + data
    return bytes(out)


def block(n, data=b""):
    return b("file_data_blocks_num") + b("%06d" % n) + b(data)


def write(target, seeds):
    folder = os.path.join(TOP, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    req = lambda n: "Give_me_file_data_ok%d" % n
    write("kavrinot", {
        "direct": seed([(SERVER, req(0)), (SERVER, req(1)), (SERVER, req(2)), (SERVER, "please_ok_receive___")], 2),
        "relay": seed([(HUB, req(0)), (HUB, req(1)), (HUB, req(2)), (HUB, "file_Send_break_____")], 2),
        "relay_limit": seed([(HUB, req(0))], 6),
        "callback": seed([(HUB, "please_set_street___127.77.0.2~@91~@"), (SERVER, req(0)),
                          (STRANGER, req(0)), (SERVER, "please_no_receive___")], 1),
        "forger": seed([(SERVER, req(0)), (STRANGER, req(1)), (STRANGER, "please_ok_receive___"),
                        (SERVER, req(99999999))]),
    })
    write("rendusko", {
        "direct": seed([(SERVER, block(0, "r" * 1000)), (SERVER, block(1, "r" * 1000)),
                        (SERVER, block(2, "r" * 501))], 2),
        "relay": seed([(HUB, block(0, "r")), (HUB, "file_Send_break_____")], 4 | 0),
        "callback": seed([(SERVER, "please_set_street_ok000123"), (SERVER, block(0, "r"))], 8 | 0),
        "mismatch": seed([(SERVER, block(0, "r" * 7))], 1),
        "forger": seed([(STRANGER, block(0, "x")), (OWN_OTHER, "file_Send_break_____"), (SERVER, block(0, "r"))]),
    })
    ann = lambda version, names, ends, notice="": ("NewVerKavrinot_start" + version + "__~__" + "".join(
        n + "]" for n in names) + "__~__" + "%d]" % (ends[-1] if ends else 0) + "".join("%d]" % e for e in ends)
        + "__~__" + notice)
    write("morvek", {
        "download": seed([(HUB, "set_attrib_ini_st_ok"), (SERVER, ann("2.0", ["a.swf", "b.swf"], [1, 2])),
                          (SERVER, block(0, "FWS\x06")), (SERVER, block(1, "FWS\x06"))], 2),
        "kept": seed([(SERVER, ann("1.0", ["a.swf"], [1]))], 4),
        "comments": seed([(HUB, "set_attr_get_comment第一条"), (STRANGER, "set_attr_get_comment第二条")], 1),
        "forged": seed([(STRANGER, ann("6.6", ["evil.swf"], [1])), (STRANGER, block(0, "x")),
                        (SERVER, ann("2.0", ["../x.swf"], [1]))]),
    })
    write("zub", {
        "current": seed([(SERVER, "not_New_Version_ok__whatever")]),
        "download": seed([(SERVER, ann("2.001", ["Vornasil.exe", "说明.dat"], [1, 2], "新版本已下载")),
                          (SERVER, block(0, "MZ")), (SERVER, block(1, "说明"))]),
        "hostile": seed([(SERVER, ann("2.001", ["../evil"], [1])), (STRANGER, ann("6.666", ["evil"], [1])),
                         (STRANGER, block(0, "XXXX")), (STRANGER, "x" * 19), (OWN_OTHER, "someone_else_______x")]),
    })
    drain = {
        "codes": seed([(HUB, "find_use_member_____100001"), (SERVER, "x" * 19), (STRANGER, "someone_else_______x")]),
    }
    for target in ("find", "hoskandel", "pravint", "glemwik"):
        write(target, drain)
    write("osterbalk", {
        "pages": seed([(HUB, "Money_search_inOutOk0~@10~@" + "".join(
            "100002~@100001~@K币:5~@资料%d~@26-12-14 09:30:05~@" % i for i in range(10))),
                       (HUB, "Money_search_inOutOk0~@1~@100002~@100001~@K币:999~@资料~@26-12-14 09:30:05~@")]),
        "forger": seed([(STRANGER, "Money_search_inOutOk0~@1~@100002~@100001~@K币:999~@x~@26-12-14 09:30:05~@"),
                        (HUB, "Money_search")], 1),
    })
    write("selvonyra", {
        "saved": seed([(HUB, "Selvonyra_save_ok___100001"), (HUB, "Selvonyra_save_ok___100001")]),
        "others": seed([(STRANGER, "Selvonyra_save_ok___100001"), (OWN_OTHER, "Selvonyra_save_ok___100001"),
                        (HUB, "Selvonyra_save_ok__"), (HUB, "Selvonyra_save_no___100001")]),
    })
    write("trellowen", {
        "answers": seed([(HUB, c) for c in ("plimb_new_record_no_", "talk_add_friend_ok__", "talk_add_frie_ready_",
                                            "talk_add_fr_no_power", "Trellowen_del_rec_ok", "plimb_new_record_ok_")]),
        "forger": seed([(STRANGER, "plimb_new_record_ok_"), (OWN_OTHER, "Trellowen_del_rec_ok")]),
    })
    for target in ("quillomert", "dulcament"):
        write(target, {
            "handover": seed([(HUB, "wps_get_data_init_ok100001-10]食品饮料100012]")]),
            "group": seed([(HUB, "wps_get_data_init_ok100001-11]我的群组100099]")]),
            "forger": seed([(STRANGER, "wps_get_data_init_ok100001-10]食品饮料100012]"),
                            (HUB, "wps_get_data_init_ok100001-10]]]x]"), (HUB, "wps_get_data_init_ok100001-10")]),
        })
    write("tarvolta", {
        "new": seed([(HUB, "127.77.0.1]100001-17]")]),
        "existing": seed([(HUB, "127.77.0.1]a123456]我的收藏（网页：www.example.com）")]),
        "marks": seed([(HUB, "127.77.0.1]100001-17]a]]b~@c")]),
    })
    write("pondrelolw", {
        "message": seed([(HUB, "(sd:playjvx.exe)127.77.0.1]提示：您有新的留言！")]),
        "talk": seed([(HUB, "(sd:playzub.exe)127.77.0.1]提示：您有新的业务洽谈！")]),
        "other": seed([(HUB, "(sd:../../bin/sh)]x")]),
    })


if __name__ == "__main__":
    main()
