# Reads an .xlsx or .docx with the standard library only (zipfile + ElementTree) and prints
# what the export tests check.
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

S = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def xlsx(path, sheet):
    z = zipfile.ZipFile(path)
    assert z.testzip() is None
    shared = []
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(S + "si"):
            shared.append("".join(t.text or "" for t in si.iter(S + "t")))
    styles = ET.fromstring(z.read("xl/styles.xml"))
    # The built-in date format 14 has no entry of its own in the styles.
    formats = {14: "mm-dd-yy"}
    formats.update({int(f.get("numFmtId")): f.get("formatCode") for f in styles.iter(S + "numFmt")})
    xfs = [int(x.get("numFmtId", "0")) for x in styles.find(S + "cellXfs")]
    book = ET.fromstring(z.read("xl/workbook.xml"))
    print("sheets", ",".join(s.get("name") for s in book.iter(S + "sheet")))
    root = ET.fromstring(z.read("xl/worksheets/sheet%d.xml" % sheet))
    for c in root.iter(S + "c"):
        v = c.find(S + "v")
        kind = c.get("t", "n")
        if kind == "s":
            print(c.get("r"), "text", shared[int(v.text)])
        elif kind == "inlineStr":
            print(c.get("r"), "text", "".join(t.text or "" for t in c.iter(S + "t")))
        else:
            fmt = xfs[int(c.get("s", "0"))]
            code = formats.get(fmt, str(fmt))
            kind = "date" if re.search("[dmy]", code) else "number"
            print(c.get("r"), kind, v.text, code if kind == "date" else "")


def docx(path):
    z = zipfile.ZipFile(path)
    assert z.testzip() is None
    root = ET.fromstring(z.read("word/document.xml"))
    body = root.find(W + "body")
    for tbl in body.iter(W + "tbl"):
        widths = [g.get(W + "w") for g in tbl.iter(W + "gridCol")]
        print("table", len(tbl.findall(W + "tr")), "rows", len(widths), "columns", ",".join(widths))
        for tr in tbl.findall(W + "tr"):
            print("row", "|".join("".join(t.text or "" for t in tc.iter(W + "t")) for tc in tr.findall(W + "tc")))
    for p in body.findall(W + "p"):
        text = ""
        for el in p.iter():
            if el.tag == W + "t":
                text += el.text or ""
            elif el.tag == W + "tab":
                text += "\t"
        if text:
            print("para", text)
    size = body.find(W + "sectPr").find(W + "pgSz")
    print("page", size.get(W + "w"), size.get(W + "h"), size.get(W + "orient", "portrait"))


if sys.argv[1] == "xlsx":
    xlsx(sys.argv[2], int(sys.argv[3]))
else:
    docx(sys.argv[2])
