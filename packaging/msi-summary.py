#!/usr/bin/python3
"""msi-summary.py MSI COMMENTS: sets the comments of MSI's summary
information, in the summary's codepage 936 (GBK), so that they may hold
Chinese. Debian's Python, for libmsi's binding (gir1.2-libmsi-1.0)."""
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402


def main():
    msi, comments = sys.argv[1:]
    database = Libmsi.Database.new(msi, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 2)
    summary.set_int(Libmsi.Property.CODEPAGE, 936)
    summary.set_string(Libmsi.Property.COMMENTS, comments)
    summary.persist()
    database.commit()


if __name__ == "__main__":
    main()
