/*
 * Decides how each column of a schema table is filled. A column is left out when the server
 * computes or numbers it, drawn from its parent when it is in a foreign key, or picked from a
 * CHECK's IN list. Otherwise a profile row generates it, with type, format, range, start and stop
 * taken from the column's class, its name and its CHECK limits. DeriveTableFill walks the columns
 * once and builds both the column fills and that profile. UseEditedProfile later binds those
 * columns by name to a profile the user changed, and DescribeColumnFill gives each column's line.
 */
#include "database/schema_profile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/code_page.h"

namespace qz {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name with its separators taken out: "First Name", "first_name" and "FirstName" meet.
std::string Squeezed(const std::string& name) {
  std::string out;
  for (char c : Lower(name))
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

bool IsText(FieldClass c) {
  return c == FieldClass::String || c == FieldClass::FixedChar || c == FieldClass::WideString ||
         c == FieldClass::Memo;
}
bool IsInteger(FieldClass c) {
  return c == FieldClass::Smallint || c == FieldClass::Integer || c == FieldClass::Word ||
         c == FieldClass::Largeint;
}
bool IsDecimal(FieldClass c) {
  return c == FieldClass::Float || c == FieldClass::BCD || c == FieldClass::Currency;
}

// Holds the cells of one profile row as DeriveTableFill writes them, plus a note for the column's
// description.
struct Rule {
  Rule() = default;
  Rule(std::string id_, std::string type_, std::string format_, std::string range_ = {},
       std::string start_ = {}, std::string stop_ = {})
      : id(std::move(id_)),
        type(std::move(type_)),
        format(std::move(format_)),
        range(std::move(range_)),
        start(std::move(start_)),
        stop(std::move(stop_)) {}
  std::string id = "O";
  std::string type, format, range, start, stop, order;
  std::string note;
};

// Name data fields of People ("P") and Business ("B") records.
struct Semantic {
  // Entries past a list's last word are null pointers, which the lookups below skip.
  const char* words[6];
  const char* id;
  const char* note;
};
constexpr Semantic kSemantics[] = {
    {{"firstname", "fname", "givenname", "forename"}, "P3", "People first name"},
    {{"lastname", "lname", "surname", "familyname"}, "P4", "People last name"},
    {{"email", "emailaddress", "mail"}, "P35", "People e-mail"},
    {{"phone", "telephone", "phonenumber", "mobile", "tel"}, "P20", "People phone"},
    {{"street", "address", "address1", "streetaddress", "addressline1"}, "P6", "People street"},
    {{"city", "town"}, "P11", "People city"},
    {{"postalcode", "zip", "zipcode", "postcode", "postal"}, "P7", "People postal code"},
    {{"country"}, "P16", "People country"},
    {{"state", "region", "province", "county"}, "P15", "People state"},
    {{"title", "salutation"}, "P2", "People title"},
    {{"company", "companyname", "organisation", "organization", "employer"},
     "B2",
     "Business company"},
    {{"url", "website", "homepage", "web"}, "B13", "Business web address"},
    {{"name", "fullname", "contact", "contactname", "customername"}, "B3", "Business contact name"},
};

// Exact matches are tried over the whole table before any suffix, and the first entry in table
// order wins. So "customer_first_name" ends with firstname and is a first name, not the shorter
// name. Words under four letters (tel, zip, url, web) match only exactly.
const Semantic* SemanticOf(const std::string& column) {
  const std::string s = Squeezed(column);
  for (const Semantic& sem : kSemantics)
    for (const char* w : sem.words)
      if (w && s == w) return &sem;
  // A name that ends with a known word ("customer_email", "billing_city").
  for (const Semantic& sem : kSemantics)
    for (const char* w : sem.words)
      if (w && std::string(w).size() >= 4 && s.size() > std::string(w).size() &&
          s.compare(s.size() - std::string(w).size(), std::string::npos, w) == 0)
        return &sem;
  return nullptr;
}

// Rounds to the nearest whole number and writes it without a fraction: 2.5 gives "3".
std::string Whole(double v) {
  return std::to_string(static_cast<std::int64_t>(std::llround(v)));
}

// The integer bounds of a column: its type's, narrowed by its CHECKs.
std::pair<std::int64_t, std::int64_t> IntegerBounds(const SchemaColumn& c) {
  const std::string type = Lower(c.type_name);
  const std::string name = Squeezed(c.name);
  // Without CHECKs the range is 1 to 100000. Tinyint, Smallint and quantity columns get 1 to 100,
  // and a tinyint whose squeezed name starts with is or has, holds flag, or is active, enabled or
  // deleted gets 0 to 1.
  std::int64_t lo = 1, hi = 100000;
  if (type.find("tinyint") != std::string::npos || c.cls == FieldClass::Smallint) hi = 100;
  if (name.find("quantity") != std::string::npos || name == "qty") hi = 100;
  // MariaDB's BOOLEAN is a TINYINT: a flag's name asks for 0 or 1.
  const bool flag = name.rfind("is", 0) == 0 || name.rfind("has", 0) == 0 || name == "active" ||
                    name == "enabled" || name == "deleted" ||
                    name.find("flag") != std::string::npos;
  if (type.find("tinyint") != std::string::npos && flag) lo = 0, hi = 1;
  // CHECK bounds replace the type's, and an exclusive bound moves one step inward: x > 0 gives lo
  // 1, and x < 50 gives hi 49.
  if (c.limits.min)
    lo = static_cast<std::int64_t>(std::ceil(*c.limits.min)) + (c.limits.min_exclusive ? 1 : 0);
  if (c.limits.max)
    hi = static_cast<std::int64_t>(std::floor(*c.limits.max)) - (c.limits.max_exclusive ? 1 : 0);
  // With only one CHECK bound, the other end is moved to keep a range: x >= 500000 gives hi
  // 500100, and x <= 0 gives lo 0.
  if (c.limits.min && !c.limits.max) hi = std::max(hi, lo + 100);
  if (c.limits.max && !c.limits.min) lo = std::min(lo, hi);
  return {lo, hi};
}

// The scale is capped at six places: 2 gives "0.00", and 0 or less gives "0".
std::string DecimalFormat(int scale) {
  return scale > 0 ? "0." + std::string(static_cast<std::size_t>(std::min(scale, 6)), '0') : "0";
}

Rule IntegerRule(const SchemaColumn& c, bool unique, std::int64_t rows, std::int64_t start) {
  Rule r{"O", "LongInteger", "Long Integer"};
  if (unique) {
    // A run of consecutive values past the highest the column holds: never one repeated.
    r.range = "Sequ0";
    r.start = std::to_string(start);
    // Rows of zero or less still give a one-value range; start 42 with 10 rows gives 42 to 51.
    r.stop = std::to_string(start + std::max<std::int64_t>(rows, 1) - 1);
    r.order = "LH";
    r.note = "numbered from " + r.start;
    return r;
  }
  auto [lo, hi] = IntegerBounds(c);
  // Rand2 keeps every value within Start..Stop.
  r.range = "Rand2";
  r.start = std::to_string(lo);
  r.stop = std::to_string(hi);
  r.note = "random " + std::to_string(lo) + " to " + std::to_string(hi);
  return r;
}

Rule DecimalRule(const SchemaColumn& c, bool unique, std::int64_t rows) {
  // Float columns get two places, and others their own scale limited to 0..6. Price, amount, total
  // and cost columns range over 1 to 1000, others over 0 to 10000.
  const int scale = c.cls == FieldClass::Float ? 2 : std::clamp(c.scale, 0, 6);
  Rule r{"O", "Number", DecimalFormat(scale)};
  double lo = 0, hi = 10000;
  const std::string name = Squeezed(c.name);
  if (name.find("price") != std::string::npos || name.find("amount") != std::string::npos ||
      name.find("total") != std::string::npos || name.find("cost") != std::string::npos)
    lo = 1, hi = 1000;
  // The column's precision caps the top: size 5 with scale 2 leaves three whole digits, so hi is
  // at most 999.
  if (c.cls != FieldClass::Float && c.size > 0) {
    const int whole_digits = static_cast<int>(c.size) - scale;
    hi = std::min(hi, whole_digits > 0 ? std::pow(10.0, whole_digits) - 1 : 0.0);
  }
  const double step = scale > 0 ? std::pow(10.0, -scale) : 1;
  // The random decimal's fraction is drawn apart from its whole part: bounds kept whole and a
  // unit inside a CHECK's limits keep every value within them.
  (void)step;
  // CHECK bounds become whole numbers one unit inside the limits: min 0 and max 100 give 1 to 99.
  if (c.limits.min) lo = std::floor(*c.limits.min) + 1;
  if (c.limits.max) hi = std::ceil(*c.limits.max) - 1;
  if (c.limits.min && !c.limits.max) hi = std::max(hi, lo + 100);
  if (hi < lo) hi = lo;
  // A unique decimal is numbered from ceil(lo): lo 1 with 10 rows gives start "1" and stop "11".
  if (unique) {
    r.range = "Sequ";
    r.start = Whole(std::ceil(lo));
    r.stop = Whole(std::ceil(lo) + static_cast<double>(rows));
    r.order = "LH";
    r.note = "numbered from " + r.start;
    return r;
  }
  r.range = "Rand";
  char buf[64];
  // Random bounds are written with the column's places: scale 2 gives "1.00" to "1000.00".
  std::snprintf(buf, sizeof buf, "%.*f", scale, lo);
  r.start = buf;
  std::snprintf(buf, sizeof buf, "%.*f", scale, hi);
  r.stop = buf;
  r.note = "random " + r.start + " to " + r.stop;
  return r;
}

Rule TextRule(const SchemaColumn& c) {
  // The width is the column's size, or 1000 when the size is unknown, narrowed by a length CHECK.
  const std::int64_t width =
      c.limits.max_length
          ? std::min<std::int64_t>(c.limits.max_length.value(), c.size > 0 ? c.size : 1000)
          : (c.size > 0 ? c.size : 1000);
  // A recognised name gets its People or Business generator only when at least four characters
  // fit.
  if (const Semantic* sem = SemanticOf(c.name); sem && width >= 4) {
    Rule r;
    r.id = sem->id;
    r.type = sem->id[0] == 'P' ? "People" : "Business";
    r.note = sem->note;
    return r;
  }
  const std::string name = Squeezed(c.name);
  const bool long_text =
      c.cls == FieldClass::Memo || name.find("description") != std::string::npos ||
      name.find("comment") != std::string::npos || name.find("note") != std::string::npos;
  // Widths of three characters or fewer get a mask of that many L's, such as "LL;0;_" for width 2.
  if (width <= 3) {
    Rule r{"O", "Masks", std::string(static_cast<std::size_t>(width), 'L') + ";0;_"};
    r.note = std::to_string(width) + " random letters";
    return r;
  }
  // Mixed "Multi": the pool's letters in a random order, then a number of 1 to 9.
  std::int64_t letters = std::min<std::int64_t>(width - 1, long_text ? 24 : 8);
  // One character is left for the digit. Descriptions, comments, notes and memos get up to 24
  // letters and others up to 8, raised to a length CHECK's minimum; width 50 gives the pool's
  // first eight letters, "abcdefgh".
  if (c.limits.min_length) letters = std::max<std::int64_t>(letters, *c.limits.min_length);
  static const std::string kPool = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Rule r{"O", "Mixed", "Multi", "0", kPool.substr(0, static_cast<std::size_t>(letters)), "1|9"};
  r.note = std::to_string(letters) + " shuffled letters and a digit";
  return r;
}

// Date, time and the other date-time classes each get a fixed random span.
Rule DateRule(const SchemaColumn& c) {
  Rule r;
  switch (c.cls) {
    case FieldClass::Date:
      r = {"O", "Dates", "yyyy/mm/dd", "Rand", "2015/01/01", "2025/12/31"};
      break;
    case FieldClass::Time:
      r = {"O", "Times", "hh:nn:ss", "Rand", "08:00:00", "11:59:59"};
      break;
    default:
      r = {"O",    "DateTimes",           "yyyy/mm/dd hh:nn:ss",
           "Rand", "2015/01/01 00:00:00", "2025/12/31 11:59:59"};
      break;
  }
  r.note = "random " + r.start + " to " + r.stop;
  return r;
}

// The Width cell: a text column's size, room for every value of the other rules.
std::int64_t WidthOf(const SchemaColumn& c, const Rule& r) {
  // Text widths are capped at 1048576 and default to 255. Number rules get the longer of start and
  // stop plus two, at least 11, so "1.00" to "1000.00" gives 11.
  if (IsText(c.cls)) return c.size > 0 ? std::min<std::int64_t>(c.size, 1048576) : 255;
  if (r.type == "Logical") return 5;
  if (r.type == "Dates") return 10;
  if (r.type == "Times") return 8;
  if (r.type == "DateTimes") return 19;
  return std::max<std::int64_t>(
      static_cast<std::int64_t>(std::max(r.start.size(), r.stop.size())) + 2, 11);
}

bool IsDateClass(FieldClass c) {
  return c == FieldClass::Date || c == FieldClass::Time || c == FieldClass::DateTime;
}

}  // namespace

// A column gets 10% NULLs only when it is nullable, not unique by itself, and not part of the
// primary key.
int SchemaNullPercent(const SchemaTable& table, const SchemaColumn& column) {
  if (!column.nullable || SchemaUnique(table, column)) return 0;
  for (const SchemaKey* k : table.KeysOf(column.name))
    if (k->primary) return 0;
  return 10;
}

bool SchemaUnique(const SchemaTable& table, const SchemaColumn& column) {
  // Only a single-column key makes a column unique by itself; a multi-column key leaves each of
  // its columns free.
  for (const SchemaKey* k : table.KeysOf(column.name))
    if (k->columns.size() == 1) return true;
  return false;
}

// Profile rows carry no NULL share or uniqueness of their own yet: the schema's word stands.
int ProfileNullPercent(const DataProfile&, int, int schema_default) {
  return schema_default;
}
bool ProfileUnique(const DataProfile&, int, bool schema_default) {
  return schema_default;
}

// A column that is not listed starts at 1.
std::int64_t KeyStarts::For(const std::string& column) const {
  for (const auto& [name, value] : next)
    if (name == column) return value;
  return 1;
}

namespace {

// A multi-column key none of whose columns is unique on its own is kept unique by one of its
// columns that takes generated values (text or numbers): the first such column.
std::vector<std::string> ColumnsMadeUniqueForTuples(const SchemaTable& t) {
  std::vector<std::string> out;
  for (const SchemaKey& k : t.keys) {
    if (k.columns.size() < 2) continue;
    for (const std::string& name : k.columns) {
      const SchemaColumn* c = t.Find(name);
      // Unwritable, foreign-key and IN-list columns are passed over because their values do not
      // come from a generator. Only the first fitting column of each key is marked.
      if (!c || !c->Writable() || t.ForeignKeyOf(name) || !c->limits.allowed.empty()) continue;
      if (IsText(c->cls) || IsInteger(c->cls) || IsDecimal(c->cls)) {
        out.push_back(c->name);
        break;
      }
    }
  }
  return out;
}

}  // namespace

// The fill keeps pointers into table (fill.table, each column's schema and key), so table must
// outlive it. The branches are tried in order, so a generated or identity column is left out even
// when it is in a foreign key.
TableFill DeriveTableFill(const SchemaTable& table, const FillPlan& plan, std::int64_t rows,
                          const KeyStarts& starts) {
  TableFill fill;
  fill.table = &table;
  const std::vector<std::string> tuple_unique = ColumnsMadeUniqueForTuples(table);
  for (const SchemaColumn& c : table.columns) {
    SchemaColumnFill f;
    f.column = c.name;
    f.schema = &c;
    f.unique = SchemaUnique(table, c) ||
               std::find(tuple_unique.begin(), tuple_unique.end(), c.name) != tuple_unique.end();
    f.null_percent = SchemaNullPercent(table, c);
    if (c.generated) {
      f.note = "left out: computed by the server";
    } else if (c.always_identity) {
      f.note = "left out: numbered by the server (identity)";
    } else if (const SchemaForeignKey* fk = table.ForeignKeyOf(c.name)) {
      f.source = FillSource::ForeignKey;
      f.key = fk;
      // key_part is the column's place in the foreign key and picks the matching parent column:
      // for (a, b) referencing (x, y), column b gets key_part 1 and draws from y.
      for (std::size_t i = 0; i < fk->columns.size(); ++i)
        if (fk->columns[i] == c.name) f.key_part = i;
      f.deferred = IsDeferred(plan, table.name, fk->name);
      f.note = "drawn from " + fk->parent + "(" + fk->parent_columns.at(f.key_part) + ")" +
               (f.deferred ? ", set in the second pass" : "");
    } else if (!c.limits.allowed.empty()) {
      f.source = FillSource::Choice;
      f.note = "one of the CHECK's " + std::to_string(c.limits.allowed.size()) + " values";
    } else if (!TakesGeneratedData(c.cls)) {
      f.note =
          c.nullable || c.default_value ? "left out: no generator for its type " + c.type_name : "";
      if (f.note.empty()) f.note = "left out: no generator for its type " + c.type_name;
    } else {
      Rule r;
      if (IsInteger(c.cls))
        r = IntegerRule(c, f.unique, rows, starts.For(c.name));
      else if (IsDecimal(c.cls))
        r = DecimalRule(c, f.unique, rows);
      else if (c.cls == FieldClass::Boolean) {
        r = Rule("O", "Logical", "True,False", "Rand");
        r.note = "True or False";
      } else if (IsDateClass(c.cls))
        r = DateRule(c);
      else
        r = TextRule(c);
      // Each generated column gets its own profile row, added in column order, and profile_row
      // links the column to it.
      const int row = fill.profile.AddRow();
      fill.profile.SetCell(Col::Id, row, r.id);
      fill.profile.SetCell(Col::Name, row, Cp1252Name(c.name));
      fill.profile.SetCell(Col::Type, row, r.type);
      fill.profile.SetCell(Col::Format, row, r.format);
      fill.profile.SetCell(Col::Range, row, r.range);
      fill.profile.SetCell(Col::Start, row, r.start);
      fill.profile.SetCell(Col::Stop, row, r.stop);
      fill.profile.SetCell(Col::Order, row, r.order);
      fill.profile.SetCell(Col::Width, row, std::to_string(WidthOf(c, r)));
      // Complete as derived: the row is ready to run.
      fill.profile.SetCell(Col::Done, row, kDoneChecked);
      f.source = FillSource::Profile;
      f.profile_row = row;
      f.note = r.type + ": " + r.note;
    }
    fill.columns.push_back(std::move(f));
  }
  return fill;
}

// Rebinds each profile-filled column to the edited row with the same name. Rows count from 1, 0
// means none, and when several rows match, the last one wins. Columns filled otherwise keep their
// source, and the edited profile replaces the derived one.
void UseEditedProfile(TableFill& fill, const DataProfile& edited) {
  for (SchemaColumnFill& f : fill.columns) {
    if (f.source != FillSource::Profile) continue;
    f.profile_row = 0;
    for (int row = 1; row <= edited.RowCount(); ++row)
      if (SameName(edited.Text(Col::Name, row), Cp1252Name(f.column))) f.profile_row = row;
    if (f.profile_row == 0) {
      f.source = FillSource::LeftOut;
      f.note = "left out: the edited profile has no row for it";
    } else {
      f.note = edited.Text(Col::Type, f.profile_row) + ": as edited";
    }
  }
  fill.profile = edited;
}

std::string DescribeColumnFill(const TableFill&, const SchemaColumnFill& c) {
  std::string line = c.column + ": " + c.note;
  if (c.unique) line += ", unique";
  // The NULL share is shown only for columns that are filled.
  if (c.null_percent > 0 && c.source != FillSource::LeftOut)
    line += ", " + std::to_string(c.null_percent) + "% NULL";
  return line;
}

}  // namespace qz
