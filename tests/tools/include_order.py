#!/usr/bin/env python3
"""Checks that no folder of source/ includes a header of a higher folder.

The folders are ordered in layers; a file may include headers of its own layer and of the
layers below it. Every include is resolved the way the compiler resolves it for KalvexCore:
a quoted name first beside the including file, then in source/sdk (the public headers), then
in source/; an angled name in source/sdk, then in source/. Includes that resolve outside
source/ (Qt, the standard library, generated files) are not checked. The public headers in
source/sdk form the lowest layer together with foundation: an sdk header that reaches into a
folder includes upwards like any other file.

The registration file sees every class on purpose and is the one file not checked.

Prints one line per upward include (file, line, include, both folders) and exits with 1 when
there is any, 0 otherwise.

Usage: include_order.py SOURCE_DIR
"""

import os
import re
import sys

LAYERS = [
    ["foundation", "sdk"],
    ["objectmodel"],
    ["preferences", "mesh", "subdivision", "image"],
    ["scene", "render", "brush"],
    ["app", "interaction", "gui"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
EXCEPTED = {os.path.join("objectmodel", "Registration.cpp")}
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    parts = relative.split(os.sep)
    return parts[0] if len(parts) > 1 else ""


def resolve(source, including, quote, name):
    candidates = [os.path.dirname(including)] if quote == '"' else []
    candidates += [os.path.join(source, "sdk"), source]
    for directory in candidates:
        path = os.path.normpath(os.path.join(directory, name))
        if os.path.isfile(path):
            return path
    return None


def check(source):
    source = os.path.abspath(source)
    faults = []
    for directory, _, files in os.walk(source):
        for file_name in sorted(files):
            if not file_name.endswith(SUFFIXES):
                continue
            path = os.path.join(directory, file_name)
            relative = os.path.relpath(path, source)
            if relative in EXCEPTED:
                continue
            folder = folder_of(relative)
            if folder not in LEVEL:
                faults.append((relative, 0, f"{relative}: folder '{folder}' has no place in the folder order"))
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(source, path, match.group(1), match.group(2))
                    if target is None or os.path.commonpath([source, target]) != source:
                        continue
                    target_folder = folder_of(os.path.relpath(target, source))
                    if LEVEL.get(target_folder, -1) > LEVEL[folder]:
                        faults.append((relative, number, f"{relative}:{number}: includes {match.group(2)} "
                                                         f"({folder} may not use {target_folder})"))
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    faults = sorted(check(sys.argv[1]))
    for _, _, text in faults:
        print(text)
    if faults:
        print(f"{len(faults)} includes reach a higher folder", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
