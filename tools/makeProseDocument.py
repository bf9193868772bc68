#!/usr/bin/env python3
# Writes a document for measuring the program on a novel-sized text: 1,189
# sections, about 1,000,000 words of sentences and paragraphs drawn from the
# wamerican word list, in the program's XML document format. The same seed
# gives the same document on every machine.
#
#   tools/makeProseDocument.py OUT.qvx
import base64
import random
import sys

random.seed(39)
words = [w.strip() for w in open('/usr/share/dict/american-english', encoding='utf-8') if w.strip()]
common = [w for w in words if "'" not in w and len(w) <= 8]


def b64(text):
    return base64.b64encode(text.encode('utf-8')).decode()


out = ['<?xml version="1.0" encoding="UTF-8"?>\n<root>\n<Version platform="Mac" version="1.3" product="Quovelle"/>\n',
       '<Stylesheets DefaultStyleName="Body"><Style Name="Body"/>Times\t12\t0\t0\t0\tF\tF\tF\t-1</Stylesheets>\n<SectionData>\n']
sections, total = 1189, 1000000
per = total // sections
for s in range(sections):
    paras, n = [], 0
    while n < per:
        sentence = []
        for _ in range(random.randint(6, 14)):
            k = min(int(random.paretovariate(1.1)) - 1, len(common) - 1)
            sentence.append(common[(k * 7919) % len(common)] if random.random() < 0.5 else random.choice(common))
        n += len(sentence)
        sentence[0] = sentence[0].capitalize()
        paras.append(' '.join(sentence) + '.')
    text = 'Chapter %d\r' % (s + 1) + '\r'.join(' '.join(paras[i:i + 5]) for i in range(0, len(paras), 5))
    out.append('<Section b64="T" name="%s" cursorStart="0" cursorEnd="0" cursorScroll="0" contentType="text" '
               'bgColor="000000"><stylerun biu="FFF" size="12" color="000000" font="Times"/>%s\n</Section>\n'
               % (b64('Chapter %d' % (s + 1)), b64(text)))
out.append('</SectionData>\n</root>\n')
open(sys.argv[1], 'w', encoding='utf-8').write(''.join(out))
