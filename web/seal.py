#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Seals the built page: its Content Security Policy allows its own inline script and style, by
# their hashes, the compilation of its own WebAssembly, and nothing else (no other script, no
# request to anywhere). Usage: seal.py PAGE
import base64
import hashlib
import re
import sys

path = sys.argv[1]
page = open(path, encoding='utf-8').read()


# A browser hashes a script as its HTML parser gives it, each NUL made U+FFFD: newer emcc (Debian
# unstable's) embeds the module as text with NULs in it, and decodes U+FFFD back.
def hashes(tag):
    return ' '.join(
        "'sha256-%s'" % base64.b64encode(
            hashlib.sha256(body.replace('\0', '\ufffd').encode('utf-8')).digest()).decode()
        # A tag may carry attributes (newer emcc writes <script id="mainScript">).
        for body in re.findall(r'<%s(?:\s[^>]*)?>(.*?)</%s>' % (tag, tag), page, re.S))


policy = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; "
          "base-uri 'none'; form-action 'none'" % (hashes('script'), hashes('style')))
if page.count('@CSP@') != 1:
    sys.exit('seal.py: %s has no single @CSP@ to fill' % path)
open(path, 'w', encoding='utf-8').write(page.replace('@CSP@', policy))
