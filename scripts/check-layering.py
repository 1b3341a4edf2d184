#!/usr/bin/env python3
"""Checks every #include of the tree against the layering table of the README.

A folder may include only the folders its row allows; nothing includes a folder above it.
Fails with the file, the line and the rule broken. Run from anywhere; `--root DIR` checks
another tree (the test of this script plants an upward include in a copy).
"""

import argparse
import pathlib
import re
import subprocess
import sys

BELOW_GAME = ["world", "ui", "audio", "protocol", "data", "platform", "library"]

# folder -> folders (or single files) it may include; its own folder is always allowed.
RULES = {
    "app": None,  # everything
    "game/screens": ["game", "game/dispatch", "game/view", "game/windows"] + BELOW_GAME,
    "game/dispatch": ["game", "game/view", "game/windows"] + BELOW_GAME,
    "game/view": ["game", "game/windows"] + BELOW_GAME,
    "game/windows": ["game"] + BELOW_GAME,
    "game": BELOW_GAME,
    "world": ["protocol", "data", "library", "platform"],
    "ui": ["platform", "library"],
    "audio": ["platform", "library"],
    "protocol": ["library"],
    "data": ["library"],
    "platform": ["library"],
    "library": [],
    "server": ["protocol", "data", "library"],
    "tools/artkit": ["protocol", "data", "library", "world/picture_numbers.h"],
    "tools/bots": ["protocol", "data", "library", "world/picture_numbers.h"],
    "tests": None,
    "bench": None,
    "fuzz": None,
}

# Longest first, so game/screens wins over game.
FOLDERS = sorted(RULES, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    for folder in FOLDERS:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def allowed(source_folder, included):
    rule = RULES[source_folder]
    if rule is None:
        return True
    target = folder_of(included)
    if target is None or target == source_folder:
        return True
    for entry in rule:
        if entry.endswith(".h"):
            if included == entry:
                return True
        elif target == entry:
            return True
    return False


def source_files(root):
    try:
        out = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=root,
                             check=True, capture_output=True, text=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file()]
    return [f for f in out if f.endswith((".h", ".cpp", ".c")) and not f.startswith("build/")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parent.parent))
    root = pathlib.Path(parser.parse_args().root)
    broken = 0
    for name in source_files(root):
        folder = folder_of(name)
        if folder is None:
            continue
        try:
            lines = (root / name).read_text(encoding="utf-8", errors="replace").splitlines()
        except OSError:
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match or allowed(folder, match.group(1)):
                continue
            rule = RULES[folder]
            print(f'{name}:{number}: includes "{match.group(1)}", but {folder}/ may include only '
                  f'{", ".join(e + ("" if e.endswith(".h") else "/") for e in rule) or "itself"}',
                  file=sys.stderr)
            broken += 1
    if broken:
        print(f"layering: {broken} include(s) break the table", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
