#!/usr/bin/env python3
"""Checks a CSV export of names_masks.qzd against the name files read on their own.

usage: check_name_export.py EXPORT.csv DATA_FOLDER ROWS
Every output row i takes record i of People.dat (wrapping after 1000) for all its people
columns and record i of Business.dat for the company; masks follow their patterns and ranges.
"""
import csv
import re
import sys


def text(record, offset, capacity):
    n = min(record[offset], capacity)
    return record[offset + 1:offset + 1 + n].decode("latin-1")


def main():
    path, folder, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
    people = open(folder + "/People.dat", "rb").read()
    business = open(folder + "/Business.dat", "rb").read()
    assert len(people) == 1000 * 432 and len(business) == 3644 * 296
    with open(path, newline="", encoding="latin-1") as f:
        lines = list(csv.reader(f))
    assert lines[0] == ["First Name", "Last Name", "City", "Postcode", "Company Name", "Phone",
                        "Area"], lines[0]
    assert len(lines) == rows + 1, len(lines)
    postcode = re.compile(r"^[A-Z]{2}[1-9][0-8] [1-9][A-Z]{2}$")
    phone = re.compile(r"^\([1-9]{3}\) [1-9]{3}-[1-9]{4}$")
    area = re.compile(r"^KM[3-7]$")
    for i, row in enumerate(lines[1:]):
        p = people[(i % 1000) * 432:(i % 1000 + 1) * 432]
        b = business[(i % 3644) * 296:(i % 3644 + 1) * 296]
        expected = [text(p, 8, 15), text(p, 24, 20), text(p, 112, 20)]
        assert row[:3] == expected, (i + 1, row, expected)
        assert row[4] == text(b, 4, 30), (i + 1, row[4])
        assert postcode.match(row[3]), (i + 1, row[3])
        assert phone.match(row[5]), (i + 1, row[5])
        assert area.match(row[6]), (i + 1, row[6])
    print("names aligned, masks in range:", rows, "rows")


if __name__ == "__main__":
    main()
