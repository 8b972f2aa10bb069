#!/usr/bin/env python3
"""Reads a persisted-recordset XML file with a real XML parser and prints, for a test to
compare: the column names with their types, then one line per row of name=value pairs."""
import sys
import xml.etree.ElementTree as ET

S = "{uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882}"
DT = "{uuid:C2F41010-65B3-11d1-A29F-00AA00C14882}"
RS = "{urn:schemas-microsoft-com:rowset}"
Z = "{#RowsetSchema}"

root = ET.parse(sys.argv[1]).getroot()
names = {}
for attr in root.iter(S + "AttributeType"):
    name = attr.get("name")
    shown = attr.get(RS + "name", name)
    names[name] = shown
    dtype = attr.find(S + "datatype").get(DT + "type")
    print("column\t%s\t%s\t%s" % (attr.get(RS + "number"), shown, dtype))
for row in root.iter(Z + "row"):
    cells = ["%s=%s" % (names[k], v.replace("\r", "\\r").replace("\n", "\\n")) for k, v in row.attrib.items()]
    print("row\t" + "\t".join(cells))
