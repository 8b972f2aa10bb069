# Sums the first column of a comma-separated export (header row skipped) and of the first
# sheet of an .xlsx (number cells only); prints both sums and whether they agree.
import csv
import sys
import zipfile
import xml.etree.ElementTree as ET

S = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))[1:]
text_sum = sum(float(r[0]) for r in rows)
sheet = ET.fromstring(zipfile.ZipFile(sys.argv[2]).read("xl/worksheets/sheet1.xml"))
cells = [c for c in sheet.iter(S + "c") if c.get("r").rstrip("0123456789") == "A"]
assert all(c.get("t") is None for c in cells), "column A holds text cells"
xlsx_sum = sum(float(c.find(S + "v").text) for c in cells)
print(len(rows), len(cells), "agree" if abs(text_sum - xlsx_sum) < 1e-6 else "differ")
