#!/usr/bin/env python3
"""Which room of src/ includes which: the figures the layout rules are kept by.

Prints the files that include the window's header, the pairs of rooms that
include each other, and the rooms that lie on an include cycle; with -v,
also every room each room includes, and the files that do it.
Usage: tools/includeGraph.py [-v] [src folder]
"""
import argparse
import os
import re
import sys

parser = argparse.ArgumentParser(description='Which room of src/ includes which.')
parser.add_argument('-v', '--verbose', action='store_true',
                    help='also list every room each room includes, with the files that do')
parser.add_argument('root', nargs='?', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'),
                    help='the src folder (default: the one beside this script)')
arguments = parser.parse_args()
root = os.path.normpath(arguments.root)
if not os.path.isdir(root):
    parser.error(f'not a folder: {root}')
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
rooms = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
edges = {r: {} for r in rooms}
window_includers = []
for room in rooms:
    for folder, _, files in os.walk(os.path.join(root, room)):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for target in include.findall(text):
                if target == 'docwindow/docWindow.h':
                    window_includers.append(os.path.relpath(path, root))
                other = target.split('/')[0]
                if other in edges and other != room:
                    edges[room].setdefault(other, []).append(os.path.relpath(path, root))

print(f'files including docwindow/docWindow.h: {len(window_includers)}')
for r in rooms:
    n = sum(1 for p in window_includers if p.startswith(r + '/'))
    if n:
        print(f'  {r}: {n}')
pairs = sorted((a, b) for a in rooms for b in edges[a] if a < b and a in edges[b])
print(f'pairs of rooms that include each other: {len(pairs)}')
for a, b in pairs:
    print(f'  {a} <-> {b}   ({len(edges[a][b])} / {len(edges[b][a])} files)')

# Rooms on a cycle: strongly connected components of more than one room.
index, low, stack, on, comps = {}, {}, [], set(), []
def visit(v, counter=[0]):
    index[v] = low[v] = counter[0]; counter[0] += 1
    stack.append(v); on.add(v)
    for w in edges[v]:
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        comp = []
        while True:
            w = stack.pop(); on.discard(w); comp.append(w)
            if w == v:
                break
        comps.append(sorted(comp))
sys.setrecursionlimit(10000)
for r in rooms:
    if r not in index:
        visit(r)
for comp in comps:
    if len(comp) > 1:
        print(f'rooms on one include cycle ({len(comp)}): {" ".join(comp)}')
if arguments.verbose:
    for a in rooms:
        for b, files in sorted(edges[a].items()):
            print(f'{a} -> {b}: {" ".join(sorted(set(files)))}')
