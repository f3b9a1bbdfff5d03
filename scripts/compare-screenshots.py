#!/usr/bin/env python3
"""Compares two folders of screenshots by their pixels: the same PNG names in both, the same sizes, and every
picture within a small tolerance of its twin (two GL drivers round edges and blends a little differently).

    compare-screenshots.py EXPECTED_DIR ACTUAL_DIR [--max-channel-delta N] [--max-differing-share F]

Exit 0 when they match, 1 with a line per difference when not, 2 on a bad command line or an unreadable file.
"""
import argparse
import struct
import sys
import zlib
from pathlib import Path

MAX_PNG_BYTES = 64 << 20
MAX_PIXELS = 8192 * 8192


class PngError(Exception):
    pass


def read_png(path):
    """(width, height, channels, rows) of an 8-bit, non-interlaced grey, RGB or RGBA PNG."""
    data = path.read_bytes()
    if len(data) > MAX_PNG_BYTES:
        raise PngError(f"{path}: larger than {MAX_PNG_BYTES} bytes")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError(f"{path}: not a PNG")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PngError(f"{path}: truncated chunk")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise PngError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise PngError(f"{path}: only 8-bit grey, RGB or RGBA without interlacing is read")
    if width * height > MAX_PIXELS:
        raise PngError(f"{path}: {width}x{height} is too large")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise PngError(f"{path}: pixel data of the wrong size")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise PngError(f"{path}: unknown row filter {kind}")
        rows.append(line)
        prev = line
    return width, height, channels, rows


def compare(expected, actual, max_delta, max_share):
    """A list of what differs between two decoded pictures; empty when they match."""
    ew, eh, ec, erows = expected
    aw, ah, ac, arows = actual
    if (ew, eh, ec) != (aw, ah, ac):
        return [f"size {aw}x{ah}x{ac}, expected {ew}x{eh}x{ec}"]
    differing, worst = 0, 0
    for er, ar in zip(erows, arows):
        for x in range(ew):
            d = max(abs(er[x * ec + k] - ar[x * ec + k]) for k in range(ec))
            if d > max_delta:
                differing += 1
            worst = max(worst, d)
    share = differing / float(ew * eh)
    if share > max_share:
        return [f"{share:.2%} of the pixels differ by more than {max_delta} (largest difference {worst})"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("expected", type=Path)
    parser.add_argument("actual", type=Path)
    parser.add_argument("--max-channel-delta", type=int, default=24)
    parser.add_argument("--max-differing-share", type=float, default=0.01)
    args = parser.parse_args()
    names = sorted(p.name for p in args.expected.glob("*.png"))
    if not names:
        print(f"compare-screenshots: no PNG files in {args.expected}", file=sys.stderr)
        return 2
    problems = []
    for extra in sorted(set(p.name for p in args.actual.glob("*.png")) - set(names)):
        problems.append(f"{extra}: not in {args.expected}")
    for name in names:
        if not (args.actual / name).is_file():
            problems.append(f"{name}: missing")
            continue
        try:
            found = compare(read_png(args.expected / name), read_png(args.actual / name), args.max_channel_delta,
                            args.max_differing_share)
        except (OSError, PngError, zlib.error) as e:
            print(f"compare-screenshots: {e}", file=sys.stderr)
            return 2
        problems += [f"{name}: {p}" for p in found]
    for p in problems:
        print(f"compare-screenshots: {p}")
    print(f"compare-screenshots: {len(names) - len(set(p.split(':')[0] for p in problems if ':' in p))} of "
          f"{len(names)} screenshots match")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
