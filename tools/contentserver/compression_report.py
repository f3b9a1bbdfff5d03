#!/usr/bin/env python3
"""Compares ways of making bundle downloads smaller, for every bundle of a server layout:

    python3 tools/contentserver/compression_report.py build/release/content/server/AssetBundles/iOS

  raw          the bundle file as stored
  gzip-6       what the content server sends in transport (gzip, level 6)
  zstd-19      the whole file with zstd -19, for reference (transport coding the client also decodes)
  entries-3    each entry compressed on its own with zstd -3, plus the table (what per-entry compression
  entries-19   inside the bundle format would give), at level 3 and level 19

Needs the zstd command (Debian package zstd).
"""
import gzip
import os
import struct
import subprocess
import sys


def entries(data):
    if data[:8] != b"VTBUNDLE":
        raise ValueError("not a bundle")
    count = struct.unpack_from("<I", data, 12)[0]
    pos, rows = 16, []
    for _ in range(count):
        n = struct.unpack_from("<I", data, pos)[0]
        pos += 4 + n
        t = struct.unpack_from("<I", data, pos)[0]
        pos += 4 + t
        offset, size, _ = struct.unpack_from("<QQQ", data, pos)
        pos += 24
        rows.append((offset, size))
    return pos, [data[pos + o: pos + o + s] for o, s in rows]


def zstd(blob, level):
    return len(subprocess.run(["zstd", "-q", "-c", "-%d" % level], input=blob, stdout=subprocess.PIPE, check=True).stdout)


def main():
    folder = sys.argv[1]
    names = sorted(f for f in os.listdir(folder) if not f.endswith(".manifest"))
    totals = [0] * 5
    print("%-12s %10s %10s %10s %10s %10s" % ("bundle", "raw", "gzip-6", "zstd-19", "entries-3", "entries-19"))
    for name in names:
        data = open(os.path.join(folder, name), "rb").read()
        table, blobs = entries(data)
        row = [len(data), len(gzip.compress(data, 6, mtime=0)), zstd(data, 19),
               table + 16 + sum(zstd(b, 3) for b in blobs), table + 16 + sum(zstd(b, 19) for b in blobs)]
        totals = [a + b for a, b in zip(totals, row)]
        print("%-12s %10d %10d %10d %10d %10d" % ((name,) + tuple(row)))
    print("%-12s %10d %10d %10d %10d %10d" % (("total",) + tuple(totals)))
    print("%-12s %10s %9.1f%% %9.1f%% %9.1f%% %9.1f%%" % (("of raw", "") + tuple(100.0 * t / totals[0] for t in totals[1:])))


if __name__ == "__main__":
    main()
