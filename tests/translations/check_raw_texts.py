#!/usr/bin/env python3
"""Finds Cyrillic string literals in the C++ sources that do not go through Qt's translation.

A literal is translated when it is the text argument of tr(), QT_TR_NOOP(), Tr() (the core's and
the updater's hook), or the second argument of QT_TRANSLATE_NOOP() / KESTRO_TR_NOOP() / translate() (adjacent
literals count as one). Everything else needs a line in the list of raw texts:
    allow PATH "TEXT"   a text that must stay as it is in every language (a file-format constant,
                        a text written into protocols, archives or printouts)
    allow PATH *        a whole file of such texts
    pending PATH        a file whose texts are not wrapped yet
The check fails on a raw text not listed, on an "allow" line that matches nothing, and on a
"pending" file that has no raw text left (take it off the list).
    check_raw_texts.py SOURCE_DIR LIST_FILE FOLDER...
"""
import os
import re
import sys

TRANSLATE_1 = {"tr", "QT_TR_NOOP", "Tr", "qsTr", "QT_TR_N_NOOP"}
TRANSLATE_2 = {"QT_TRANSLATE_NOOP", "translate", "QT_TRANSLATE_NOOP3", "QT_TRANSLATE_N_NOOP", "KESTRO_TR_NOOP"}
CYRILLIC = re.compile("[\u0400-\u04ff]")


def tokens(text):
    """(kind, value, line) for identifiers, string literals and single punctuation; comments,
    character literals and preprocessor include lines are skipped."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "#" and text.startswith("include", i + 1):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "R" and text.startswith('R"', i):
            m = re.compile(r'R"([^(]*)\(').match(text, i)
            end = text.find(")" + m.group(1) + '"', m.end())
            value = text[m.end():end]
            yield ("str", value, line)
            line += value.count("\n")
            i = end + len(m.group(1)) + 2
        elif c == '"' or (c in "uUL" and text.startswith('"', i + 1)) or text.startswith('u8"', i):
            j = text.index('"', i) + 1
            start = j
            while text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            yield ("str", text[start:j], line)
            i = j + 1
        elif c == "'":
            j = i + 1
            while text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c.isalnum() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            yield ("id", text[i:j], line)
            i = j
        else:
            yield ("punct", c, line)
            i += 1


def raw_texts(path):
    with open(path, encoding="utf-8") as f:
        toks = list(tokens(f.read()))
    found = []
    for k, (kind, value, line) in enumerate(toks):
        if kind != "str" or not CYRILLIC.search(value):
            continue
        j = k - 1
        while j >= 0 and toks[j][0] == "str":  # adjacent literals make one text
            j -= 1
        before = toks[j] if j >= 0 else None
        callee = toks[j - 1] if j >= 1 else None
        if before and before[1] == "(" and callee and callee[0] == "id" and callee[1] in TRANSLATE_1:
            continue
        if before and before[1] == ",":
            m = j - 1
            while m >= 0 and toks[m][0] == "str":
                m -= 1
            if m >= 1 and m < j - 1 and toks[m][1] == "(" and toks[m - 1][0] == "id" and toks[m - 1][1] in TRANSLATE_2:
                continue
        found.append((line, value))
    return found


def main():
    src, list_file, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    allow, allow_all, pending = {}, set(), set()
    with open(list_file, encoding="utf-8") as f:
        for number, row in enumerate(f, 1):
            row = row.strip()
            if not row or row.startswith("#"):
                continue
            m = re.match(r'(allow|pending)\s+(\S+)(?:\s+(\*|"(.*)"))?$', row)
            if not m:
                sys.exit("%s:%d: cannot read the line: %s" % (list_file, number, row))
            if m.group(1) == "pending":
                pending.add(m.group(2))
            elif m.group(3) == "*":
                allow_all.add(m.group(2))
            else:
                allow.setdefault(m.group(2), {})[m.group(4)] = False
    failures = []
    seen_files = set()
    for folder in folders:
        for root, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src)
                seen_files.add(rel)
                texts = raw_texts(path)
                if rel in pending:
                    if not texts:
                        failures.append("%s: no raw text left: take it off the pending list" % rel)
                    continue
                if rel in allow_all:
                    continue
                for line, value in texts:
                    if value in allow.get(rel, {}):
                        allow[rel][value] = True
                        continue
                    failures.append('%s:%d: "%s" is not translated (tr(), QT_TR_NOOP, Tr)' % (rel, line, value))
    for rel, values in allow.items():
        for value, used in values.items():
            if not used:
                failures.append('%s: the allowed text "%s" is not there any more' % (rel, value))
    for rel in sorted((pending | allow_all) - seen_files):
        failures.append("%s: listed but not found" % rel)
    for f in failures:
        print(f)
    print("%d raw texts outside translation; %d files pending" % (len(failures), len(pending)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
