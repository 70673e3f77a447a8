#!/usr/bin/env python3
"""Writes a ZIP that the same files always make byte for byte:

    ziptree.py --epoch 1766400000 --folder bindcalc-1.0.0-web --out site.zip DIR

puts every file of DIR, in name order, into the folder --folder of the ZIP.
Entry times are --epoch, modes are fixed (0755 for programs, else 0644) and
no owner is written, whatever the files on disk say.
"""
import argparse
import datetime
import zipfile
from pathlib import Path


def write_zip(out, folder, files, epoch):
    """files: (name in the folder, bytes, executable) in the order they go in."""
    # Zip times are local DOS times with no zone; they are written as the
    # epoch's UTC time, and never before 1980, which DOS times cannot hold.
    when = datetime.datetime.fromtimestamp(max(epoch, 315532800), datetime.timezone.utc)
    with zipfile.ZipFile(out, "w") as z:
        for name, data, executable in files:
            info = zipfile.ZipInfo(f"{folder}/{name}", when.timetuple()[:6])
            info.create_system = 3  # Unix: the mode below is kept
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--epoch", type=int, required=True, help="file times, as seconds since 1970 (UTC)")
    p.add_argument("--folder", required=True)
    p.add_argument("--out", required=True, type=Path)
    p.add_argument("dir", type=Path)
    args = p.parse_args()
    files = sorted(f for f in args.dir.iterdir() if f.is_file())
    if not files:
        raise SystemExit(f"ziptree.py: {args.dir} holds no files")
    write_zip(args.out, args.folder, [(f.name, f.read_bytes(), False) for f in files], args.epoch)


if __name__ == "__main__":
    main()
