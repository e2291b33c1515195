#!/usr/bin/env python3
"""Writes the seed corpora of the reader targets into fuzz/corpus/<name>/ from the files
and blocks the tests and standin/data use. An input is parts, each a sender byte (3: no
such file), two length bytes (high, low) and the bytes; a block target's input is the
block's bytes alone. Run from anywhere: python3 fuzz/readers/seeds.py"""
import os
import shutil

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CORPUS = os.path.join(TOP, 'fuzz', 'corpus')
MACHINES = os.path.join(TOP, 'standin', 'data', 'machines')
OWN = '127.77.0.1'


def g(text):
    return text.encode('gbk') if isinstance(text, str) else text


def part(data, absent=False):
    data = g(data)
    return bytes([3 if absent else 0, len(data) >> 8, len(data) & 0xff]) + data


def machine(member, name):
    with open(os.path.join(MACHINES, member, name), 'rb') as f:
        return f.read()


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


def files(*parts):
    return b''.join(part(p) if p is not None else part(b'', True) for p in parts)


members = ['100001', '100002']

write('my_data_ini', {
    **{'machine_' + m: files(machine(m, 'my_data.ini'), machine(m, 'hoskandel.ini')) for m in members},
    'no_files': files(None, None),
    'oversized': files(b'x]]' * 400, b'111'),
    'short_settings': files('张三]]0571]]', b'1'),
})

write('ps_data_ini', {
    **{'member_' + m: files(machine(m, 'ps_data.ini'), m) for m in members},
    'publisher': files(machine('100001', 'ps_data.ini'), ''),
    'other_owner': files(machine('100002', 'ps_data.ini'), '100001'),
    'no_file': files(None, '100001'),
    'partial_line': files(machine('100001', 'ps_data.ini')[:300], '100001'),
})

write('transcript', {
    **{'machine_' + m: files(machine(m, m + '_' + ('100002' if m == '100001' else '100001') + '.txt'),
                             '甲方]你好]26-03-04  09:00:53]100001]100002]server.vornasil.invalid')
       for m in members},
    'empty': files(b'', '张明]]]x]]]]26-03-04]100001]100002]s'),
    'long': files(b''.join(g('张明]]第%d条]]26-03-04  09:00:%02d]]100001]]100002]]s]]\r\n' % (i, i % 60))
                           for i in range(60)), 'a]b]c]d]e]f'),
})

write('signin_lists', {
    'normal': files('100001]]mingzhang8]]]]老乡会1000012]摄影天地1000023]]'
                    ']]000002]管理员]server.vornasil.invalid]朋友]]]200302]高级管理员]server.vornasil.invalid]朋友]]'
                    ']100002]李华]server.vornasil.invalid]朋友]好友]]',
                    ']]100002]李华]server.vornasil.invalid]朋友]好友]]', ']]学习0004562]科技0007893]]'),
    'no_separator': files('100001]]pw]]]]000002]管理员]s]朋友]]', '', ''),
    'no_admin': files('100002]]pw]]]]老乡会1000012]]]]100001]张明]s]朋友]好友]]', ']]x]', ']]]]'),
    'system_groups': files('100001]]pw]]]]Viz0000022]E卡通1000012]]]]000002]管理员]s]朋友]]', '', ''),
})

ip = '0]]%s]]张明]]100001]]home.a]]100002]]李华]]home.b]]' % OWN
write('ip_ini', {
    'chat': files(ip + '4]]', machine('100001', 'setup.ini'), machine('100001', '100001_100002.txt')),
    'trade': files(ip + '1]]ref]]a]]x]]500]]30]]茶叶]]]]', machine('100002', 'setup.ini'), b''),
    'pay': files(ip + '2]]ref]]0]]x]]10]]30]]茶叶]]]]', b'1' * 41, b''),
    'no_files': files(None, None, None),
})

morvek = '3]]%s]]张三]]k1]]k1]]张三]]server]]start]]' % OWN
write('set_att_ini', {
    'launch': files(morvek),
    'area': files(g(morvek).ljust(120, b'0') + b'2.001' + b'0' * 5 + b'abcdefg' + b'000' + b'1010000001'),
    'no_file': part(b'', True),
    'long_record': files(b'x]]' * 60),
})

write('setup_ini', {
    **{'machine_' + m: files(machine(m, 'setup.ini'), '2.005') for m in members},
    'short': files(b'version number=2', '3.1'),
    'no_file': part(b'', True) + part('9.999'),
})

write('hoskandel_ini', {
    **{'machine_' + m: files(machine(m, 'hoskandel.ini'), machine(m, 'data.ini'), machine(m, 'setup.ini'))
       for m in members},
    'bad_records': files(b'1', b'99' + b'0' * 98, b'short'),
    'no_files': files(None, None, None),
})

write('osterbalk_ini', {'member': files('/100001/'), 'no_close': files('/100001'), 'bad_id': files('/../x/'),
                        'no_file': part(b'', True)})

write('selvonyra_ini', {
    'profile': files('100001]]张三丰]]西湖龙井茶行]]0571-8765432]]杭州西湖路1号]]zs@cha.example]]'
                     'www.cha.example]]remark]]杭州]]%s]]' % OWN),
    'oversized': files(b'1]]' * 400),
    'no_file': part(b'', True),
})

blocks = {
    'belmuthe': {'group': g('餐饮'), 'other': g('服务')},
    'glemwik': {'reply': g('原主题：新到明前龙井\r\n\r\n]100002]%s]李四]' % OWN), 'no_recipient': g(']]%s]李四]' % OWN)},
    'kavrinot': {'offer': g('张三]100001]100002]李四]server]%s]203.0.113.9]1]' % OWN)},
    'rendusko': {'offer': g('%s]90]报价单.bin]1234]张三]%s]%s]203.0.113.9]100001]' % (OWN, OWN, OWN))},
    'pondrelolw': {'notice': g('(sd:playjvx.exe)%s]提示：您有新的留言！' % OWN)},
    'tarvolta': {'new': g('%s]100001-17]' % OWN),
                 'existing': g('%s]a1234]城市新闻网站，每天更新本地要闻和天气。（网页：www.news.example）' % OWN)},
    'trellowen': {'message': g('回复：周末聚会\r\n\r\n]100002-17-3]%s]李四]100002]服务器1]2026-12-14 09:30]周六下午三点。' % OWN)},
    'plimb': {'card': g(''.join(f + ']]' for f in ['0', '000123-2', '王五', '', '送货上门', '新到明前龙井', '30', '促销100002',
                                                    '面议', 'srv7', '杭州', '西湖区', '龙井路1号', '0571-8888', 'a@b.c',
                                                    '龙井茶庄', '', '1', '2026-12-14 10:00', '72'])
                        + OWN + ']]明前特级，每斤三百。（网页：www.tea.example）(@@张三]好茶@@)(@@李四]送货很快@@)')},
}
for program, seeds in blocks.items():
    seeds['full_block'] = (b'x]' * 2048)[:4096]
    write('handover_' + program, seeds)
