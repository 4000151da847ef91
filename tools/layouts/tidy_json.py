#!/usr/bin/env python3
"""Rewrites whole layout files (JSON) in one style: two-space indent, short lists of numbers,
booleans or strings on one line, so that a position reads [480, 320]. The shipped layouts are
laid out by hand in styles of their own (keyframes on one line, for one): use it on a new file,
not before a small edit of a shipped one, whose diff would be the whole file.

    tools/layouts/tidy_json.py Resources/ccb/NEW_960x640.ccbi
"""
import json
import re
import sys

SHORT_LIST = re.compile(r'\[\s*((?:-?[\d.eE+-]+|true|false|"[^"\n]*")(?:\s*,\s*(?:-?[\d.eE+-]+|true|false|"[^"\n]*"))*)\s*\]')


def tidy(text):
    pretty = json.dumps(json.loads(text), indent=2, ensure_ascii=False)
    return SHORT_LIST.sub(lambda m: '[' + re.sub(r'\s*,\s*', ', ', m.group(1)) + ']', pretty) + '\n'


def main(paths):
    for path in paths:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        with open(path, 'w', encoding='utf-8') as f:
            f.write(tidy(text))


if __name__ == '__main__':
    main(sys.argv[1:])
