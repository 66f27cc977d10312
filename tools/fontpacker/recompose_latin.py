#!/usr/bin/env python3
"""Redraws accented lowercase Latin letters on the narrower lowercase of ascii.glyphs.

The accented letters in latin.glyphs were seeded from the 6x12 font, whose lowercase is one
column wider than ours. For every letter whose Unicode decomposition is a redrawn lowercase
base letter plus marks, this takes the marks as the pixels the seeded letter has beyond the
seeded base letter, and puts them on our base letter. Letters whose seeded shapes do not
contain their base (a stroke through the letter, a changed body) are left alone.

usage: recompose_latin.py SEEDED_ASCII.glyphs data/font/ascii.glyphs data/font/latin.glyphs
where SEEDED_ASCII is a fresh `fontpacker import-bdf 6x12.bdf proportional 0020-007E`.
latin.glyphs is rewritten in place.
"""
import sys
import unicodedata

REDRAWN = set('abcdefghknopqrstuxyz')
# The first row of the lowercase body.
XHEIGHT_TOP = 5


def read(path):
    glyphs = {}
    lines = open(path).read().split('\n')
    i = 0
    while i < len(lines):
        if lines[i].startswith('U+'):
            fields = lines[i].split()
            width = int(fields[1])
            rows = lines[i + 1:i + 1 + (12 if width else 0)]
            if '-' not in fields[0]:
                glyphs[int(fields[0][2:], 16)] = (width, rows)
            i += 1 + len(rows)
        else:
            i += 1
    return glyphs, lines


def PlaceMarks(marks, baseRows, width):
    """Marks above the x-height are centred over the narrower letter (a mark wider than
    its ink loses its middle column); marks below it keep their column, limited to the ink."""
    ink = width - 1
    above = [c for r in range(XHEIGHT_TOP) for c, p in enumerate(marks[r]) if p != '.']
    dropped = None
    offset = 0
    if above:
        first, last = min(above), max(above)
        if last - first + 1 > ink:
            dropped = first + (last - first + 1) // 2
            last -= 1
        offset = (ink - (last - first + 1) + 1) // 2 - first
    rows = []
    for r in range(12):
        row = list(baseRows[r])
        for c, pixel in enumerate(marks[r]):
            if pixel == '.':
                continue
            if r < XHEIGHT_TOP:
                if c == dropped:
                    continue
                column = (c - 1 if dropped is not None and c > dropped else c) + offset
            else:
                column = min(c, ink - 1)
            row[column] = pixel
        rows.append(''.join(row))
    return rows


def main():
    seeded, _ = read(sys.argv[1])
    ours, _ = read(sys.argv[2])
    latin, lines = read(sys.argv[3])
    replaced = {}
    for cp, (width, rows) in latin.items():
        parts = unicodedata.decomposition(chr(cp)).split()
        if not parts or parts[0].startswith('<'):
            continue
        base = chr(int(parts[0], 16))
        if base not in REDRAWN:
            continue
        seededWidth, seededRows = seeded[ord(base)]
        ourWidth, ourRows = ours[ord(base)]
        if width != seededWidth:
            continue
        marks = []
        contains = True
        for r in range(12):
            row = ''
            for c in range(width):
                inBase = seededRows[r][c] != '.'
                if inBase and rows[r][c] == '.':
                    contains = False
                row += rows[r][c] if not inBase else '.'
            marks.append(row)
        if not contains:
            continue
        replaced[cp] = (ourWidth, PlaceMarks(marks, ourRows, ourWidth))
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith('U+') and '-' not in line.split()[0] and int(line.split()[0][2:], 16) in replaced:
            cp = int(line.split()[0][2:], 16)
            width, rows = replaced[cp]
            out.append('U+%04X %d' % (cp, width))
            out.extend(rows)
            i += 1 + 12
        else:
            out.append(line)
            i += 1
    open(sys.argv[3], 'w').write('\n'.join(out))
    print('recomposed %d letters' % len(replaced), file=sys.stderr)


main()
