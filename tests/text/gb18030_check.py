#!/usr/bin/env python3
"""gb18030_check.py DUMP: DUMP's GB18030 for all of Unicode is Python's."""
import subprocess
import sys

chars = "".join(chr(c) for c in range(0x110000) if not 0xD800 <= c < 0xE000)
want = chars.encode("gb18030")
got = subprocess.run([sys.argv[1]], capture_output=True, check=True).stdout
if got != want:
    at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
    sys.exit(f"{sys.argv[1]} differs from Python's gb18030 codec at byte {at}: {got[at:at + 8].hex()} for {want[at:at + 8].hex()}")
print(f"all {len(chars)} characters written as Python's gb18030 codec writes them")
