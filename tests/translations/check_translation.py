#!/usr/bin/env python3
"""The English translation is complete for the texts in the sources.

lupdate reads the sources into a copy of translations/kestro_en.ts; the copy must then hold no
unfinished entry (a text without translation, new or changed), no vanished or obsolete one (the
committed file lists a text the sources no longer have), and each translation must carry the
same %1..%9 placeholders as its source text, so that .arg() fills every one of them.
    check_translation.py LUPDATE TS_FILE WORK_DIR LUPDATE_ARGS...
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

lupdate, ts, work, args = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
os.makedirs(work, exist_ok=True)
copy = os.path.join(work, "kestro_en.ts")
shutil.copyfile(ts, copy)
run = subprocess.run([lupdate, *args, "-ts", copy], capture_output=True, text=True)
if run.returncode != 0:
    print(run.stdout, run.stderr)
    sys.exit("lupdate failed")

failures = []
count = 0
for context in ET.parse(copy).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        count += 1
        source = message.findtext("source") or ""
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        text = (translation.text or "") if translation is not None else ""
        where = "%s: %r" % (name, source)
        if kind == "unfinished":
            failures.append("no translation (new or changed text) — " + where)
        elif kind in ("vanished", "obsolete"):
            failures.append("no longer in the sources: remove it (cmake --build build --target kestro_lupdate) — " + where)
        elif not text.strip() and source.strip():
            failures.append("empty translation — " + where)
        elif sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
            failures.append("placeholders differ from the source — %s -> %r" % (where, text))
for f in failures:
    print(f)
print("%d texts, %d problems" % (count, len(failures)))
sys.exit(1 if failures or count == 0 else 0)
