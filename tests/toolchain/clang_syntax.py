#!/usr/bin/env python3
"""The fuzz build compiles with clang, the ordinary build with gcc: a construct only gcc takes
would break every fuzz target unseen. This compiles the shared routines and the fuzz targets'
own sources with clang, syntax only, with the flags the gcc build gave them.
  clang_syntax.py COMPILE_COMMANDS SOURCE_ROOT
Fails when clang is missing or rejects a unit; prints clang's messages."""
import json
import os
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Units whose path below the source root starts with one of these.
CHECKED = ('common/', 'fuzz/')
# gcc's options that clang does not know or that do not apply to a syntax check.
DROPPED_PREFIXES = ('-fexec-charset=', '-finput-charset=', '-Werror', '-fpch-preprocess')


def clang_command(entry, clang):
    args = shlex.split(entry['command'])[1:]
    out = [clang, '-fsyntax-only']
    skip = False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if a in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if a == '-include' and i + 1 < len(args) and args[i + 1].endswith('cmake_pch.hxx'):
            skip = True  # gcc's precompiled header, which clang cannot read
            continue
        if a in ('-c', '-MD', '-MMD') or a.startswith(DROPPED_PREFIXES):
            continue
        out.append(a)
    return out


def main():
    commands, root = sys.argv[1], os.path.realpath(sys.argv[2])
    clang = shutil.which('clang++')
    if not clang:
        print('clang++ is missing: the set-up of the test command installs it (package clang)')
        return 1
    entries, seen = [], set()
    with open(commands) as f:
        for e in json.load(f):
            path = os.path.relpath(os.path.realpath(e['file']), root)
            # A support source that every fuzz target compiles is checked once.
            if path.startswith(CHECKED) and path not in seen:
                seen.add(path)
                entries.append(e)
    if not entries:
        print('no unit of ' + ', '.join(CHECKED) + ' in ' + commands)
        return 1

    def check(entry):
        r = subprocess.run(clang_command(entry, clang), cwd=entry['directory'],
                           capture_output=True, text=True, errors='replace')
        return entry['file'], r.returncode, r.stdout + r.stderr

    failed = 0
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, code, output in pool.map(check, entries):
            if code != 0:
                failed += 1
                print(f'clang rejects {os.path.relpath(path, root)}:\n{output}')
    print(f'{len(entries) - failed} of {len(entries)} units compile with clang')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
