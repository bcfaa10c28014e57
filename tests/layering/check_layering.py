#!/usr/bin/env python3
"""Checks which folders of Source/ include which, so the layers hold by the build, not by a
document:

- a subsystem includes only the folders below it (FOLDERS);
- nothing outside shell/ and app/ includes shell/;
- a window file (<folder>/ui/) is included only by window files, shell/ and app/;
- a core file (a source of kestro_core, and its header) includes no Qt header and no engine file.

Usage: check_layering.py SOURCE_DIR [--expect FILE]
Prints one line per forbidden include and exits 1 when there is one. With --expect the printed
lines must equal the lines of FILE instead (the checker's own test).
"""
import os
import re
import sys

# What each folder of Source/ may include besides itself. Lower folders first.
FOLDERS = {
    "common": set(),
    "method": {"common"},
    "settings": {"common", "method"},
    # What the main window offers the windows around it (actions, placement, channel windows).
    "host": {"common", "method"},
    # Measurement quality: uncertainty, detection limits, control samples, the results journal.
    "quality": {"common"},
    "instrument": {"common", "method", "settings", "host"},
    "curves": {"common", "method", "settings", "host"},
    "archive": {"common", "method", "settings", "host", "curves"},
    "run": {"common", "method", "settings", "host", "instrument", "curves", "archive"},
    "calc": {"common", "method", "settings", "host", "quality", "curves", "archive"},
}
# Above every subsystem so far: the protocol and printing, the verification, the main window and
# the programs (each may include the subsystems; the last two also each other's lower one).
SUBSYSTEMS = set(FOLDERS)
FOLDERS["reports"] = SUBSYSTEMS | set()
FOLDERS["verification"] = SUBSYSTEMS | {"reports"}
FOLDERS["shell"] = SUBSYSTEMS | {"reports", "verification"}
FOLDERS["app"] = SUBSYSTEMS | {"reports", "verification", "shell", "Simulator"}
ABOVE_SUBSYSTEMS = {"shell", "app"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9]*|Qt[A-Za-z]*/.*|qcustomplot\.h)$")
LAYER_SOURCES = re.compile(r"target_sources\(\s*(kestro_core|kestro_engine)\s+PRIVATE([^)]*)\)", re.S)


def layer_files(source_dir):
    """{relative path: 'core' | 'engine'} from the target_sources() calls of the CMake files."""
    layers = {}
    for dirpath, _, files in os.walk(source_dir):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8").read()
        for target, names in LAYER_SOURCES.findall(text):
            layer = "core" if target == "kestro_core" else "engine"
            for name in names.split():
                base = os.path.relpath(os.path.join(dirpath, name), source_dir)
                stem = os.path.splitext(base)[0]
                for ext in (".cpp", ".h"):
                    layers.setdefault(stem + ext, layer)
    return layers


def resolve(source_dir, including, name):
    """The included file relative to source_dir (None when it lies outside Source/)."""
    here = os.path.dirname(including)
    for base in (here, ""):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(source_dir, candidate)):
            return candidate
    return None


def check(source_dir):
    layers = layer_files(source_dir)
    problems = []
    for dirpath, _, files in os.walk(source_dir):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, f), source_dir)
            parts = path.split(os.sep)
            folder = parts[0]
            if len(parts) == 1:
                continue
            if folder not in FOLDERS:
                # A new folder needs its line in FOLDERS: which folders it may include.
                problems.append(f"{folder}/: has no layering rule (which folders may it include?)")
                continue
            is_ui = "ui" in parts[1:-1]
            layer = layers.get(path)
            with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as src:
                for number, line in enumerate(src, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quoted, name = m.group(1) == '"', m.group(2)
                    where = f"{path.replace(os.sep, '/')}:{number}: {name}"
                    if not quoted or resolve(source_dir, path, name) is None:
                        if layer == "core" and QT_HEADER.match(os.path.basename(name) if not quoted else name):
                            problems.append(f"{where}: a core file includes Qt")
                        elif name.startswith("Simulator/") and "Simulator" not in FOLDERS[folder]:
                            problems.append(f"{where}: {folder}/ may not include Simulator/")
                        continue
                    target = resolve(source_dir, path, name)
                    tparts = target.split(os.sep)
                    tfolder = tparts[0]
                    t_is_ui = "ui" in tparts[1:-1]
                    if tfolder == "shell" and folder not in ABOVE_SUBSYSTEMS:
                        problems.append(f"{where}: only shell/ and app/ include shell/")
                    elif tfolder != folder and tfolder in FOLDERS and tfolder not in FOLDERS[folder]:
                        problems.append(f"{where}: {folder}/ may not include {tfolder}/")
                    if t_is_ui and not is_ui and folder not in ABOVE_SUBSYSTEMS:
                        problems.append(f"{where}: a window file is included outside the windows")
                    if layer == "core" and layers.get(target) == "engine":
                        problems.append(f"{where}: a core file includes an engine file")
    def order(problem):
        m = re.match(r"([^:]*):(\d*)", problem)
        return (m.group(1), int(m.group(2) or 0))

    return sorted(set(problems), key=order)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--expect"):
        print("usage: check_layering.py SOURCE_DIR [--expect FILE]", file=sys.stderr)
        return 2
    problems = check(argv[1])
    if len(argv) == 4:
        expected = [l for l in open(argv[3], encoding="utf-8").read().splitlines() if l]
        if problems == expected:
            return 0
        print("expected:\n  " + "\n  ".join(expected) + "\nfound:\n  " + "\n  ".join(problems))
        return 1
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} forbidden include(s): see tests/layering/check_layering.py for the rules")
        return 1
    print("layering: every include allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
