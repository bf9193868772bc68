#!/usr/bin/env python3
"""Checks docwindow/docWindow.h against where docWindow's members are defined.

The header is the window's index: its members by block, each block naming
the files that define them ("// ---- Title (room/file.cpp)"), and a note
inside a block ("// What it is (room/file.cpp).") naming the file of the
members after it up to the next blank line. A member defined in a file that
its block or note does not name, or declared and defined nowhere, is
reported, and the exit status is 1.
Usage: tools/windowIndex.py [src folder]
"""
import argparse
import glob
import os
import re
import sys

parser = argparse.ArgumentParser(description='Checks the window index against the definitions.')
parser.add_argument('root', nargs='?', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'),
                    help='the src folder (default: the one beside this script)')
root = os.path.normpath(parser.parse_args().root)
header = os.path.join(root, 'docwindow', 'docWindow.h')
if not os.path.isfile(header):
    parser.error(f'no docwindow/docWindow.h under {root}')

definitions = {}
definition = re.compile(r'^[^\n;/#]*?\bdocWindow::(~?\w+)\s*\(', re.M)
for path in glob.glob(os.path.join(root, '**', '*.cpp'), recursive=True):
    with open(path, encoding='utf-8', errors='replace') as f:
        for name in definition.findall(f.read()):
            definitions.setdefault(name, set()).add(os.path.relpath(path, root))

named_file = re.compile(r'\b[a-z]+/[A-Za-z_*]+\.(?:cpp|h)\b')


def files_of(comment):
    return [re.escape(f).replace(r'\*', '[A-Za-z_]*') for f in named_file.findall(comment)]


lines = open(header, encoding='utf-8').read().split('\n')
start = next(i for i, line in enumerate(lines) if re.match(r'class docWindow\b', line))
block, note, faults, members = None, None, [], 0
i = start
while i < len(lines):
    line = lines[i]
    if line.startswith('};'):
        break
    stripped = line.strip()
    if stripped.startswith('//'):
        # A comment of several lines is read as one.
        comment = [stripped]
        while i + 1 < len(lines) and lines[i + 1].strip().startswith('//'):
            i += 1
            comment.append(lines[i].strip())
        text = ' '.join(c.lstrip('/ ') for c in comment)
        if comment[0].startswith('// ----'):
            block, note = files_of(text), None
        else:
            # A note is a line that ends naming its files: "(room/file.cpp)."
            # or "in room/file.cpp.".
            ends = [c for c in comment if re.search(r'(\(|\bin )[^()]*[a-z]+/[A-Za-z_*]+\.cpp\)?\.?$', c)]
            if ends:
                note = files_of(' '.join(ends))
        i += 1
        continue
    if not stripped:
        note = None
        i += 1
        continue
    member = re.match(r'    (?!return\b)(?:[\w:<>,*& ]+?\s)?[*&]?(~?\w+)\s*\(', line)
    inline = '{' in line or re.search(r'=\s*(default|delete)\s*;', line)
    if member and not inline and not line.startswith('     '):
        members += 1
        name = member.group(1)
        where = definitions.get(name, set())
        allowed = note if note is not None else block
        if not where:
            faults.append(f'docWindow.h:{i + 1}: {name} is defined nowhere')
        elif not allowed:
            faults.append(f'docWindow.h:{i + 1}: {name} stands in a block that names no file '
                          f'(defined in {", ".join(sorted(where))})')
        elif not any(re.fullmatch(f, w) for f in allowed for w in where):
            faults.append(f'docWindow.h:{i + 1}: {name} is defined in {", ".join(sorted(where))}, '
                          f'which its block does not name')
    i += 1

for fault in faults:
    print(fault)
print(f'{members} members checked, {len(faults)} misplaced')
sys.exit(1 if faults else 0)
