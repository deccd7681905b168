#!/usr/bin/env python3
"""Makes the CJK font of the web build: a subset of the system's WenQuanYi
Micro Hei with every character the game's assets and sources can show and
every character of
GB 2312 (the 6763 common hanzi, their punctuation and symbols: what a player
types with a Chinese input method), plus printable ASCII and Latin-1.

Usage: web-font.py FONT OUT_FONT DIR...  (OUT_FONT.txt lists the characters)
"""
import json
import pathlib
import subprocess
import sys


def text_of(root):
    chars = set()
    for path in pathlib.Path(root).rglob("*"):
        if path.suffix in (".json", ".txt", ".cpp", ".h") and path.is_file():
            text = path.read_text(encoding="utf-8", errors="ignore")
            if path.suffix == ".json":
                try:
                    text = json.dumps(json.loads(text), ensure_ascii=False)
                except ValueError:
                    pass
            chars.update(text)
    return chars


def gb2312():
    chars = set()
    for hi in range(0xA1, 0xF8):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def main():
    font, out, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = set().union(*(text_of(d) for d in dirs)) | gb2312() | {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    chars = sorted(c for c in chars if c.isprintable() and c != "\n")
    listing = pathlib.Path(out + ".txt")
    listing.write_text("".join(chars), encoding="utf-8")
    # One face of the collection, outlines and the tables FreeType reads.
    subprocess.run(["pyftsubset", font, "--font-number=0", f"--text-file={listing}", f"--output-file={out}",
                    "--layout-features=*", "--no-hinting", "--desubroutinize", "--name-IDs=*", "--notdef-outline"],
                   check=True)
    print(f"web-font: {len(chars)} characters, {pathlib.Path(out).stat().st_size} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
