# Prints every filled cell of a workbook's sheet as openpyxl (the reader users script with)
# sees it: "REF TYPE VALUE", dates as yyyy-mm-dd, formulas with their "=". With "docx" prints
# the text of a document's paragraphs and table cells as python-docx reads them. Run with the
# system's python3, where the Debian packages python3-openpyxl and python3-docx live.
import datetime
import sys

if sys.argv[1] == "docx":
    import docx

    document = docx.Document(sys.argv[2])
    for p in document.paragraphs:
        if p.text:
            print("para", p.text)
    for t in document.tables:
        for r in t.rows:
            print("row", "|".join(c.text for c in r.cells))
    sys.exit(0)

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[int(sys.argv[2]) - 1]
for row in sheet.iter_rows():
    for cell in row:
        v = cell.value
        if v is None:
            continue
        if isinstance(v, datetime.datetime):
            v = v.date().isoformat()
        elif isinstance(v, str) and len(v) > 40:
            v = "%s... (%d chars)" % (v[:8], len(v))
        print(cell.coordinate, cell.data_type, v)
