# Opens the exports with the readers users have: the workbook with openpyxl (its first
# column summed against the comma-separated export of the same rows) and the document with
# python-docx (its table read back). Run with the system's python3, where the Debian packages
# python3-openpyxl and python3-docx live.
import csv
import sys

import docx
import openpyxl

text_file, xlsx_file, docx_file = sys.argv[1:4]
with open(text_file, newline="") as f:
    rows = list(csv.reader(f))[1:]
text_sum = sum(float(r[0]) for r in rows)
sheet = openpyxl.load_workbook(xlsx_file).worksheets[0]
column = [row[0] for row in sheet.iter_rows(min_col=1, max_col=1, values_only=True)]
assert all(isinstance(v, (int, float)) for v in column), "column A holds text"
xlsx_sum = sum(column)
document = docx.Document(docx_file)
text = "\n".join(p.text for p in document.paragraphs)
cells = [c.text for t in document.tables for r in t.rows for c in r.cells]
names_found = sum(1 for r in rows if r[1] in text or r[1] in cells)
print(len(rows), len(column), "sums agree" if abs(text_sum - xlsx_sum) < 1e-6 else "sums differ",
      "document holds every name" if names_found == len(rows) else "document misses names")
