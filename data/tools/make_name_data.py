#!/usr/bin/env python3
"""Builds the name data files and the VariViro tree files from the text lists beside this tool.

People.dat (1000 records of 432 bytes) and Business.dat (3644 records of 296 bytes) hold
fictitious people and businesses; t51.dst..t54.dst are the Business, General, People and
Country trees. The output is the same on every run: the draws come from a fixed-seed
generator of our own, never from Python's, whose algorithms may change between versions.

    make_name_data.py [--out DIR]      (default: the data folder above this tool)
"""
import argparse
import datetime
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = os.path.join(HERE, "lists")

PEOPLE_RECORDS, PEOPLE_SIZE = 1000, 432
BUSINESS_RECORDS, BUSINESS_SIZE = 3644, 296
DAY_ZERO = datetime.date(1899, 12, 30)
AGE_REFERENCE = datetime.date(2026, 1, 1)


class Draws:
    """A 64-bit linear congruential generator (Knuth's MMIX constants)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 33) % n

    def pick(self, items):
        return items[self.below(len(items))]

    def between(self, low, high):
        return low + self.below(high - low + 1)


def read_list(name):
    with open(os.path.join(LISTS, name), encoding="ascii") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def read_table(name):
    return [line.split("|") for line in read_list(name)]


def put_text(record, offset, capacity, text):
    data = text.encode("cp1252")
    if len(data) > capacity:
        raise ValueError(f"{text!r} is longer than its capacity {capacity}")
    record[offset] = len(data)
    record[offset + 1:offset + 1 + len(data)] = data


def put_int(record, offset, value):
    record[offset:offset + 4] = struct.pack("<i", value)


def put_float(record, offset, value):
    record[offset:offset + 4] = struct.pack("<f", value)


def put_double(record, offset, value):
    record[offset:offset + 8] = struct.pack("<d", value)


def day_number(d):
    return float((d - DAY_ZERO).days)


def fitting(draw, capacity, attempts=50):
    """The first of several drawn texts that fits its capacity."""
    for _ in range(attempts):
        text = draw()
        if len(text) <= capacity:
            return text
    raise ValueError("no drawn text fits")


# Letters a UK postcode never uses in its inward part.
INWARD_LETTERS = "ABDEFGHJLNPQRSTUWXYZ"


def postcode(r, town):
    if town["country"] == "UK":
        outward = town["area"] + str(r.between(1, 29))
        inward = str(r.below(10)) + r.pick(INWARD_LETTERS) + r.pick(INWARD_LETTERS)
        return outward + " " + inward
    return town["area"] + "%02d" % r.below(100)


def phone(r, town):
    """Numbers from the ranges set aside for fiction and examples."""
    if town["country"] == "UK":
        return "01632 960%03d" % r.below(1000)
    return "(%s) 555-01%02d" % (town["dial"], r.below(100))


def mobile(r, town):
    if town["country"] == "UK":
        return "07700 900%03d" % r.below(1000)
    return "(%s) 555-01%02d" % (town["dial"], r.below(100))


def load_towns():
    towns = []
    for name, county, country, area, dial in read_table("towns.txt"):
        towns.append({"name": name, "county": county, "country": country, "area": area, "dial": dial})
    return towns


def street(r, words, kinds):
    return "%d %s %s" % (r.between(1, 240), r.pick(words), r.pick(kinds))


def people_records():
    r = Draws(1000)
    males, females = read_list("given_male.txt"), read_list("given_female.txt")
    surnames, words, kinds = read_list("surnames.txt"), read_list("street_words.txt"), read_list("street_kinds.txt")
    towns, jobs = load_towns(), read_list("occupations.txt")
    employers, hobbies, vehicles = read_list("employers.txt"), read_list("hobbies.txt"), read_list("vehicles.txt")
    domains = ["example.com", "example.org", "example.net"]
    used_mail = set()
    out = bytearray()
    for number in range(1, PEOPLE_RECORDS + 1):
        rec = bytearray(PEOPLE_SIZE)
        gender = "M" if r.below(2) == 0 else "F"
        first = r.pick(males if gender == "M" else females)
        last = r.pick(surnames)
        town = r.pick(towns)
        born = datetime.date(1940, 1, 1) + datetime.timedelta(days=r.below(365 * 66))
        age = AGE_REFERENCE.year - born.year - ((AGE_REFERENCE.month, AGE_REFERENCE.day) < (born.month, born.day))
        titles = ["Mr", "Mr", "Mr", "Dr"] if gender == "M" else ["Mrs", "Ms", "Ms", "Mrs", "Dr"]
        put_int(rec, 0, number)
        put_text(rec, 4, 3, r.pick(titles))
        put_text(rec, 8, 15, first)
        put_text(rec, 24, 20, last)
        put_text(rec, 45, 1, chr(ord("A") + r.below(26)))
        put_text(rec, 47, 24, fitting(lambda: street(r, words, kinds), 24))
        put_text(rec, 72, 9, postcode(r, town))
        put_double(rec, 88, day_number(born))
        put_double(rec, 96, (r.between(8 * 60, 20 * 60 - 1) * 60) / 86400.0)
        joined = datetime.date(2018, 1, 1) + datetime.timedelta(days=r.below(365 * 8))
        put_double(rec, 104, day_number(joined) + r.below(86400) / 86400.0)
        put_text(rec, 112, 20, town["name"])
        put_text(rec, 133, 1, gender)
        put_float(rec, 136, 16000 + 250 * r.below(329))
        put_int(rec, 140, age)
        put_text(rec, 144, 15, town["county"])
        put_text(rec, 160, 10, town["country"])
        put_text(rec, 171, 8, r.pick(["Single", "Married", "Married", "Divorced", "Widowed", "Partner"]))
        put_text(rec, 180, 17, "Retired" if age >= 68 else r.pick(jobs))
        put_text(rec, 198, 10, r.pick(["Blue", "Brown", "Brown", "Green", "Grey", "Hazel"]))
        put_text(rec, 209, 16, phone(r, town))
        put_text(rec, 226, 20, phone(r, town))
        put_text(rec, 247, 20, mobile(r, town))
        put_text(rec, 268, 20, r.pick(employers))
        put_text(rec, 289, 4, str(r.between(2000, 2999)))
        put_text(rec, 294, 3, r.pick(["O+", "O+", "A+", "A+", "B+", "AB+", "O-", "A-", "B-", "AB-"]))
        put_text(rec, 298, 15, r.pick(hobbies))
        if town["country"] == "UK":
            ident = "QQ%06d%s" % (r.below(1000000), r.pick("ABCD"))
        else:
            ident = "9%02d-%02d-%04d" % (r.below(100), r.between(70, 99), r.below(10000))
        put_text(rec, 314, 12, ident)
        put_text(rec, 327, 12, "%08d" % r.below(100000000))
        put_text(rec, 340, 12, "CUS-%06d" % (100000 + number))
        put_text(rec, 353, 12, "MEM%07d" % r.below(10000000))
        put_text(rec, 366, 14, r.pick(vehicles))
        rec[381] = 1 if r.below(3) != 0 else 0
        put_int(rec, 384, r.between(152, 178) if gender == "F" else r.between(162, 198))
        put_float(rec, 388, 50 + 0.5 * r.below(121))
        mail = first.lower() + "." + last.lower()
        if mail in used_mail:
            mail += str(number)
        used_mail.add(mail)
        put_text(rec, 392, 32, mail + "@" + r.pick(domains))
        out += rec
    return bytes(out)


def company_name(r, surnames, words, trade, suffixes, towns):
    short = trade[1]
    shape = r.below(5)
    if shape == 0:
        return "%s %s %s" % (r.pick(words), short, r.pick(suffixes))
    if shape == 1:
        return "%s & %s" % (r.pick(surnames), r.pick(surnames))
    if shape == 2:
        return "%s %s" % (r.pick(surnames), short)
    if shape == 3:
        return "%s %s" % (r.pick(towns)["name"], short)
    return "%s %s" % (r.pick(words), r.pick(suffixes))


def slug(name):
    return "".join(c for c in name.lower() if c.isalnum())


def business_records():
    r = Draws(3644)
    surnames, words = read_list("surnames.txt"), read_list("company_words.txt")
    males, females = read_list("given_male.txt"), read_list("given_female.txt")
    trades, suffixes = read_table("trades.txt"), read_list("company_suffixes.txt")
    towns, street_words, kinds = load_towns(), read_list("street_words.txt"), read_list("street_kinds.txt")
    estates = ["Business Park", "Industrial Estate", "Trading Estate", "Enterprise Centre", "Retail Park"]
    out = bytearray()
    for number in range(1, BUSINESS_RECORDS + 1):
        rec = bytearray(BUSINESS_SIZE)
        trade = r.pick(trades)
        town = r.pick(towns)
        name = fitting(lambda: company_name(r, surnames, words, trade, suffixes, towns), 30)
        put_int(rec, 0, 10000 + number)
        put_text(rec, 4, 30, name)
        put_text(rec, 35, 22, fitting(lambda: r.pick(males + females) + " " + r.pick(surnames), 22))
        if r.below(2) == 0:
            put_text(rec, 58, 33, "Unit %d" % r.between(1, 40))
            put_text(rec, 92, 34, "%s %s" % (r.pick(words), r.pick(estates)))
        else:
            put_text(rec, 58, 33, street(r, street_words, kinds))
            put_text(rec, 92, 34, "")
        put_text(rec, 127, 17, town["name"])
        put_text(rec, 145, 22, town["county"])
        put_text(rec, 168, 12, postcode(r, town))
        put_text(rec, 181, 22, "United Kingdom" if town["country"] == "UK" else "United States")
        put_text(rec, 204, 15, phone(r, town))
        put_text(rec, 220, 15, phone(r, town))
        put_text(rec, 236, 25, trade[0])
        put_text(rec, 262, 30, "www." + slug(name)[:18] + ".example")
        out += rec
    return bytes(out)


BUSINESS_CAPTIONS = ["Business", "Company No", "Company Name", "Contact Name", "Address Line 1",
                     "Address Line 2", "City", "County / State", "Postcode", "Country",
                     "Telephone", "Fax", "Business Type", "Web Site"]

PEOPLE_CAPTIONS = ["People", "Person No", "Title", "First Name", "Last Name", "Middle Initial",
                   "Street", "Postcode", "Birth Date", "Contact Time", "Registered", "City",
                   "Gender", "Salary", "Age", "County / State", "Country", "Marital Status",
                   "Occupation", "Eye Colour", "Home Phone", "Work Phone", "Mobile Phone",
                   "Employer", "Extension", "Blood Type", "Hobby", "ID Number", "Account No",
                   "Customer Ref", "Member No", "Vehicle", "Home Owner", "Height (cm)",
                   "Weight (kg)", "E-mail"]

# Default types of the General tree by node index; indices not listed are text objects.
GENERAL_TYPES = {
    "none": "0 16 20 25 33 42 52 63 68 94 102 116 122 126 143 157 171 185 191 201 215 221 235 249 "
            "255 268 276 281 286 290 301 315 338 345 350 355 358 367 378 382 390 396 403 417 423 428 433",
    "Mixed": "1 4 10 18 21-22 24 26 34 44-45 53 56 58 67 72 76 97 110 123 132 144 146 154 163 167 178 "
             "180-183 187 189 196 203 206 213-214 218 229-231 239 241-242 258 275 285 287 293 297 "
             "323-324 327 329 340-342 347-348 354 359 362 372 375-377 381 383 386 389 394 398-399 "
             "415 424 431 445",
    "Dates": "8 27 29 51 71 78 83 95 101 117-121 131 160 169 174 179 192-194 199 204 237-238 252-253 "
             "256 260 265 271-273 284 291 319 326 334 352 368-370 373 384 391 430",
    "Number": "5-7 11-12 15 39 43 47-48 190 202 208 212 244 250 261 263 269-270 283 295 306-308 325 "
              "330 344 349 351 356-357 366 371",
    "Logical": "14 46 85 100 159 172 184 198 200 207 236 251 277-280 339 360 385",
    "Characters": "17",
    "DateTimes": "60 161 170 361 393 395 432",
    "Times": "73 418-422",
    "Binary": "302",
    "Bits": "303",
    "Hexdecimals": "309",
    "Scientific": "312",
    "Integers": "3 13 35-38 50 55 59 61-62 82 86-87 98 112-114 125 136-139 142 147 149 153 156 158 168 "
                "195 197 219 227 232 234 240 243 245-248 254 294 300 304-305 310-311 313-314 322 328 "
                "337 343 364 387-388 400 402 411-413 425-426 440-442",
}
GENERAL_NODES = 447


def general_type_of_index():
    types = ["TextObject"] * GENERAL_NODES
    for kind, spec in GENERAL_TYPES.items():
        for part in spec.split():
            low, _, high = part.partition("-")
            for i in range(int(low), int(high or low) + 1):
                types[i] = kind
    return types


def general_tree():
    types = general_type_of_index()
    # Categories whose entries are all of one technical kind get a caption that says so.
    fixed = {301: "Engineering", 417: "Scheduling"}
    categories = iter(c for c in read_list("general_categories.txt") if c not in fixed.values())
    pools = {}
    for kind, caption in read_table("general_leaves.txt"):
        pools.setdefault(kind, []).append(caption)
    taken = {kind: 0 for kind in pools}
    lines = ["Datatype and size defined by user"]
    leaf_indent = "\t"  # entries before the first category hang from the root
    for index in range(1, GENERAL_NODES):
        kind = types[index]
        if kind == "none":
            lines.append("\t" + (fixed.get(index) or next(categories)))
            leaf_indent = "\t\t"
            continue
        pool = pools[kind]
        lines.append(leaf_indent + pool[taken[kind] % len(pool)])
        taken[kind] += 1
    return lines


# Country, mask name, mask and (optional) range text; the tree is kept sorted by caption. The
# digits of a country code or a trunk prefix are escaped ("\3"), so they are written as they
# are instead of being drawn; the ranges keep the first digit of North American area codes and
# exchanges at 2..9, the UK identity's suffix letter at A..D and US identity numbers out of the
# area numbers never given (000, 666, 9xx), the group 00 and the serial 0000.
COUNTRY_MASKS = [
    ("Australia", "Postcode", "0000;0;_", "2000,7999"),
    ("Australia", "Telephone", "\\(\\00\\) 0000 0000;0;_", None),
    ("Canada", "Postcode", ">L0L 0L0;1;_", None),
    ("Canada", "Telephone", "\\(000\\) 000-0000;0;_", "2002000000,9999999999"),
    ("France", "Postcode", "00000;0;_", "10000,95999"),
    ("France", "Telephone", "+\\3\\3 0 00 00 00 00;0;_", None),
    ("Germany", "Postcode", "00000;0;_", "10000,99999"),
    ("Germany", "Telephone", "+\\4\\9 000 0000000;0;_", None),
    ("Ireland", "Eircode", ">L00 L0L0;1;_", None),
    ("Ireland", "Telephone", "+\\3\\5\\3 00 000 0000;0;_", None),
    ("Netherlands", "Postcode", ">0000 LL;1;_", "AA,ZZ;1000,9999"),
    ("Netherlands", "Telephone", "+\\3\\1 00 000 0000;0;_", None),
    ("United Kingdom", "Identity", ">LL 00 00 00 L;0;_", "AAA,ZZD;000000,999999"),
    ("United Kingdom", "Postcode", ">LL00 0LL;1;_", "AA,ZZ;10,99"),
    ("United Kingdom", "Telephone", "\\00000 000000;0;_", None),
    ("United States", "Identity", "000-00-0000;0;_", "100010001,599999999"),
    ("United States", "Telephone", "\\(000\\) 000-0000;0;_", "2002000000,9999999999"),
    ("United States", "Zip Code", "00000;0;_", "01000,99999"),
]


def country_tree():
    lines = ["Country"]
    countries = {}
    for country, name, mask, rng in COUNTRY_MASKS:
        countries.setdefault(country, []).append((name, mask, rng))
    for country in sorted(countries):
        lines.append("\t" + country)
        for name, mask, rng in sorted(countries[country]):
            lines.append("\t\t" + name)
            lines.append("\t\t\t" + mask)
            if rng:
                lines.append("\t\t\t\t" + rng)
    return lines


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_tree(path, lines):
    write(path, ("\r\n".join(lines) + "\r\n").encode("cp1252"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(HERE))
    out = parser.parse_args().out
    people, business = people_records(), business_records()
    assert len(people) == PEOPLE_RECORDS * PEOPLE_SIZE and len(business) == BUSINESS_RECORDS * BUSINESS_SIZE
    write(os.path.join(out, "People.dat"), people)
    write(os.path.join(out, "Business.dat"), business)
    write_tree(os.path.join(out, "t51.dst"), [BUSINESS_CAPTIONS[0]] + ["\t" + c for c in BUSINESS_CAPTIONS[1:]])
    general = general_tree()
    assert len(general) == GENERAL_NODES
    write_tree(os.path.join(out, "t52.dst"), general)
    write_tree(os.path.join(out, "t53.dst"), [PEOPLE_CAPTIONS[0]] + ["\t" + c for c in PEOPLE_CAPTIONS[1:]])
    write_tree(os.path.join(out, "t54.dst"), country_tree())


if __name__ == "__main__":
    main()
