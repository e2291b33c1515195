#!/usr/bin/env python3
"""Writes the seed corpora of the parse targets into fuzz/corpus/parse_<name>/: the window
targets' seeds (fuzz/corpus/<name>/, written by fuzz/readers/seeds.py), whose inputs they
read alike, and for the two blocks a program target hands over as its first datagram
(fuzz/corpus/tarvolta/, fuzz/corpus/pondrelolw/, fuzz/programs/seeds.py) that datagram's
bytes too. Run from anywhere, after those: python3 fuzz/parsers/seeds.py"""
import os
import shutil

CORPUS = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', 'corpus'))

WINDOW_TARGETS = ['handover_' + p for p in
                  ['belmuthe', 'glemwik', 'kavrinot', 'rendusko', 'plimb', 'pondrelolw', 'tarvolta', 'trellowen']]
WINDOW_TARGETS += ['ip_ini', 'osterbalk_ini', 'selvonyra_ini']
# The block target and the program target whose first datagram is that block.
FIRST_DATAGRAM = {'handover_tarvolta': 'tarvolta', 'handover_pondrelolw': 'pondrelolw'}


def first_datagram(data):
    """The bytes of an input's first datagram, cut as fuzzsupport::Split cuts it."""
    if len(data) < 3:
        return b''
    length = ((data[1] << 8) | data[2]) % 10002
    return data[3:3 + length]


def files(folder):
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as f:
            yield name, f.read()


for target in WINDOW_TARGETS:
    out = os.path.join(CORPUS, 'parse_' + target)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    seeds = dict(files(os.path.join(CORPUS, target)))
    program = FIRST_DATAGRAM.get(target)
    if program:
        for name, data in files(os.path.join(CORPUS, program)):
            seeds[program + '_' + name] = first_datagram(data)
    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
