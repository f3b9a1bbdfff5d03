#!/usr/bin/env python3
"""Cuts the CJK face down to the characters the game's texts use, for the interface's fallback font.

Reads every locale file given, keeps the characters of the CJK, kana, Hangul and full-width blocks (plus the
languages' own names, which the language list shows in every language), and runs pyftsubset (Debian's fonttools)
on one face of the font collection. The whole collection is 20 MB; the game needs a few hundred glyphs of it.
"""
import argparse
import json
import pathlib
import subprocess
import sys

# The language list names these in their own script whatever language is in use.
OWN_NAMES = "日本語한국어简体中文"
MAX_LOCALE_BYTES = 4 << 20


def is_cjk(ch: str) -> bool:
    c = ord(ch)
    return (0x1100 <= c <= 0x11FF or 0x2E80 <= c <= 0x9FFF or 0xA960 <= c <= 0xA97F or 0xAC00 <= c <= 0xD7FF
            or 0xF900 <= c <= 0xFAFF or 0xFE30 <= c <= 0xFE4F or 0xFF00 <= c <= 0xFFEF or 0x20000 <= c <= 0x2FFFF)


def texts_of(path: pathlib.Path):
    if path.stat().st_size > MAX_LOCALE_BYTES:
        raise SystemExit(f"cjk_subset: {path} is larger than {MAX_LOCALE_BYTES} bytes")
    data = json.loads(path.read_text(encoding="utf-8"))
    for entry in data.get("Data", []):
        if isinstance(entry, dict) and isinstance(entry.get("LString"), str):
            yield entry["LString"]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True, help="the font collection (NotoSansCJK-Bold.ttc)")
    parser.add_argument("--face", type=int, default=0, help="face number in the collection")
    parser.add_argument("--out", required=True, help="the subset font file to write")
    parser.add_argument("--subsetter", default="pyftsubset")
    parser.add_argument("locales", nargs="+", help="Locale_*.json files")
    args = parser.parse_args()

    chars = set(OWN_NAMES)
    for locale in args.locales:
        for text in texts_of(pathlib.Path(locale)):
            chars.update(ch for ch in text if is_cjk(ch))
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    text_file = out.with_suffix(".chars.txt")
    text_file.write_text("".join(sorted(chars)), encoding="utf-8")
    command = [args.subsetter, args.font, f"--font-number={args.face}", f"--text-file={text_file}",
               f"--output-file={out}", "--layout-features=*", "--no-hinting", "--desubroutinize"]
    result = subprocess.run(command, check=False)
    if result.returncode != 0:
        print(f"cjk_subset: {args.subsetter} failed with {result.returncode}", file=sys.stderr)
        return 1
    print(f"cjk_subset: {len(chars)} characters -> {out} ({out.stat().st_size} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
