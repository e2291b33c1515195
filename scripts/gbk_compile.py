#!/usr/bin/env python3
"""Compiler launcher for clang builds: clang writes string literals only as UTF-8, while the
programs' literals are GBK at run time (the gcc build uses -fexec-charset=GB18030). Each
C++ compile is run as: preprocess, rewrite the non-ASCII characters of the plain string and
character literals as the octal escapes of their GB18030 bytes, compile the result. Literals
with a prefix (u8, u, U, L, R) are left as they are. Anything but a compile passes through."""
import os
import re
import subprocess
import sys
import tempfile

LITERAL = re.compile(rb'(?<![A-Za-z0-9_])("(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\')')
NON_ASCII = re.compile(rb'[\x80-\xff]')


def to_gbk(match):
    text = match.group(0)
    if not NON_ASCII.search(text):
        return text
    try:
        chars = text.decode('utf-8')
    except UnicodeDecodeError:
        return text  # bytes written as they are: not ours to rewrite
    out = bytearray()
    for ch in chars:
        if ord(ch) < 0x80:
            out += ch.encode()
        else:
            for b in ch.encode('gb18030'):
                out += b'\\%03o' % b
    return bytes(out)


def rewrite(data):
    lines = data.split(b'\n')
    for i, line in enumerate(lines):
        if NON_ASCII.search(line):
            lines[i] = LITERAL.sub(to_gbk, line)
    return b'\n'.join(lines)


def main(argv):
    compiler, args = argv[0], argv[1:]
    if '-c' not in args:
        os.execvp(compiler, argv)
    sources = [a for a in args if a.endswith(('.cpp', '.cc', '.cxx')) and not a.startswith('-')]
    if len(sources) != 1:
        os.execvp(compiler, argv)
    source = sources[0]

    # Preprocess with everything but the output and -c (the dependency file comes from here).
    pre, i = [], 0
    while i < len(args):
        a = args[i]
        if a == '-o':
            i += 2
            continue
        if a != '-c':
            pre.append(a)
        i += 1
    with tempfile.TemporaryDirectory() as tmp:
        ii = os.path.join(tmp, 'unit.ii')
        r = subprocess.run([compiler, '-E', '-o', ii] + pre)
        if r.returncode != 0:
            return r.returncode
        with open(ii, 'rb') as f:
            data = rewrite(f.read())
        with open(ii, 'wb') as f:
            f.write(data)
        # Compile the rewritten unit with the same options, without the dependency ones.
        comp, i = [], 0
        while i < len(args):
            a = args[i]
            if a in ('-MD', '-MMD'):
                i += 1
                continue
            if a in ('-MT', '-MF', '-MQ'):
                i += 2
                continue
            comp.append('-x' if a == source else a)
            if a == source:
                comp += ['c++-cpp-output', ii]
            i += 1
        return subprocess.run([compiler] + comp + ['-Wno-unused-command-line-argument']).returncode


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
