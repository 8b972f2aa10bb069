/*
 * Serves the table browser. RowFilter parses a filter such as "[Name] LIKE 'a*' AND Age > 3 OR
 * City = NULL" into OR-groups of AND-conditions and tests each row, looking up columns by name.
 * LocateMatches tests a row against a locate request in the same way. The remaining functions
 * build parameterized UPDATE, INSERT, SELECT and DELETE statements whose WHERE clause comes from
 * the primary-key values.
 */
#include "database/table_browse.h"

#include <cctype>
#include <cstdlib>

#include "database/table_values.h"

namespace qz {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Keeps only a reference to the text, so the text must outlive the lexer; each method moves pos_
// forward and throws FilterError on a malformed part.
class FilterLexer {
 public:
  explicit FilterLexer(const std::string& text) : text_(text) {}
  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  // A field name: [bracketed] or a run up to a blank or an operator character.
  std::string Field() {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '[') {
      std::size_t end = text_.find(']', pos_);
      if (end == std::string::npos) throw FilterError("Missing ] in the filter");
      std::string name = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return name;
    }
    std::size_t start = pos_;
    // An unbracketed name stops at a blank or at =, < or >, so "Age>3" reads as "Age" followed by
    // ">"; a bracketed name may hold blanks.
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
           std::string("=<>").find(text_[pos_]) == std::string::npos)
      ++pos_;
    if (start == pos_) throw FilterError("A field name is missing in the filter");
    return text_.substr(start, pos_ - start);
  }
  std::string Operator() {
    SkipBlanks();
    // Two-character operators are tried before their one-character prefixes, so "<=" is not read
    // as "<" followed by "=".
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      std::string o = op;
      if (text_.compare(pos_, o.size(), o) == 0) {
        pos_ += o.size();
        return o;
      }
    }
    // LIKE is matched in any case, as four characters with no check for the end of a word.
    if (Upper(text_.substr(pos_, 4)) == "LIKE") {
      pos_ += 4;
      return "LIKE";
    }
    throw FilterError("An operator is missing in the filter");
  }
  DbValue Value() {
    SkipBlanks();
    if (pos_ >= text_.size()) throw FilterError("A value is missing in the filter");
    char q = text_[pos_];
    // Inside ' or " quotes a doubled quote stands for one, so 'O''Neil' gives O'Neil; # quotes
    // take no doubling and close at the next #.
    if (q == '\'' || q == '"' || q == '#') {
      std::string v;
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] == q) {
          if (q != '#' && pos_ + 1 < text_.size() && text_[pos_ + 1] == q) {
            v += q;
            ++pos_;
            continue;
          }
          ++pos_;
          return v;
        }
        v += text_[pos_];
      }
      throw FilterError("A quote is not closed in the filter");
    }
    std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::string word = text_.substr(start, pos_ - start);
    if (Upper(word) == "NULL") return std::nullopt;
    return word;
  }
  // "AND" or "OR" next, or "" at the end.
  std::string Joiner() {
    if (AtEnd()) return {};
    std::size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::string word = Upper(text_.substr(start, pos_ - start));
    if (word != "AND" && word != "OR") throw FilterError("AND or OR expected in the filter");
    return word;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

// The whole string must parse: "3" gives true, while "3a" and "" give false.
bool Number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

// LIKE with * or % for any run and _ for one character, case-insensitive.
bool Like(const char* text, const char* pattern) {
  // * or % tries every rest of the text, including the empty rest, so "a*" matches both "a" and
  // "abc"; each character is compared after tolower.
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*' || *pattern == '%') {
    for (const char* t = text;; ++t) {
      if (Like(t, pattern + 1)) return true;
      if (*t == '\0') return false;
    }
  }
  if (*text == '\0') return false;
  if (*pattern != '_' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                             std::tolower(static_cast<unsigned char>(*text)))
    return false;
  return Like(text + 1, pattern + 1);
}

int Compare(const std::string& a, const std::string& b) {
  double x = 0, y = 0;
  // The values compare as numbers only when both parse, so "10" is above "9", but "10" is below
  // "9b" by bytes.
  if (Number(a, x) && Number(b, y)) return x < y ? -1 : x > y ? 1 : 0;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == by) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  for (std::string& p : parts) {
    // Only spaces are trimmed and empty parts are kept, so "a;;b" gives three parts with an empty
    // one in the middle.
    std::size_t b = p.find_first_not_of(' '), e = p.find_last_not_of(' ');
    p = b == std::string::npos ? std::string() : p.substr(b, e - b + 1);
  }
  return parts;
}

int ColumnIndex(const std::vector<std::string>& columns, const std::string& name) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (Upper(columns[i]) == Upper(name)) return static_cast<int>(i);
  return -1;
}

std::string KeyWhere(DbConnection& db, const std::vector<std::string>& keys, const DbRow& values,
                     std::vector<DbValue>& params) {
  std::string where;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    where += i ? " AND " : " WHERE ";
    // Each key pairs with the value at the same index. A missing or NULL value becomes IS NULL,
    // since "= ?" never matches NULL in SQL, and the parameters are appended in placeholder order
    // after any the caller already put in.
    if (i < values.size() && values[i]) {
      where += db.Quote(keys[i]) + " = ?";
      params.push_back(values[i]);
    } else {
      where += db.Quote(keys[i]) + " IS NULL";
    }
  }
  return where;
}

}  // namespace

RowFilter::RowFilter(const std::string& text) {
  FilterLexer lex(text);
  // Empty or blank text leaves groups_ empty, which Matches treats as matching every row.
  if (lex.AtEnd()) return;
  groups_.emplace_back();
  for (;;) {
    Condition c;
    c.field = lex.Field();
    c.op = lex.Operator();
    c.value = lex.Value();
    groups_.back().push_back(std::move(c));
    std::string joiner = lex.Joiner();
    if (joiner.empty()) break;
    // AND adds to the current group and OR opens a new one, so AND binds tighter: "a=1 AND b=2 OR
    // c=3" gives {a=1, b=2} and {c=3}.
    if (joiner == "OR") groups_.emplace_back();
  }
}

bool RowFilter::Matches(const std::vector<std::string>& columns, const DbRow& row) const {
  if (groups_.empty()) return true;
  for (const auto& group : groups_) {
    bool all = true;
    for (const Condition& c : group) {
      int i = ColumnIndex(columns, c.field);
      // An unknown field is reported only when a row is tested, not when the filter is parsed.
      if (i < 0) throw FilterError("Unknown field " + c.field + " in the filter");
      const DbValue& v = row[static_cast<std::size_t>(i)];
      bool ok;
      // "x = NULL" is true only when x is NULL, and "x <> NULL" is true when exactly one side is
      // NULL; any other operator with a NULL on either side is false.
      if (!c.value || !v) {
        // Only = and <> compare with NULL.
        ok = (c.op == "=" && !c.value && !v) ||
             (c.op == "<>" && (c.value.has_value() != v.has_value()));
      } else if (c.op == "LIKE") {
        ok = Like(v->c_str(), c.value->c_str());
      } else {
        int cmp = Compare(*v, *c.value);
        ok = c.op == "="    ? cmp == 0
             : c.op == "<>" ? cmp != 0
             : c.op == "<"  ? cmp < 0
             : c.op == ">"  ? cmp > 0
             : c.op == "<=" ? cmp <= 0
                            : cmp >= 0;
      }
      if (!ok) {
        all = false;
        break;
      }
    }
    // A row passes as soon as any group has all its conditions true.
    if (all) return true;
  }
  return false;
}

std::string FilterPrefill(const std::string& field, FieldClass cls, const std::string& value) {
  // String, memo and fixed-char values are quoted with each ' doubled, following the lexer's rule,
  // so O'Neil gives Name='O''Neil'; other classes stay unquoted.
  const bool quoted =
      cls == FieldClass::String || cls == FieldClass::Memo || cls == FieldClass::FixedChar;
  if (!quoted) return field + "=" + value;
  std::string out = field + "='";
  for (char c : value) {
    out += c;
    if (c == '\'') out += c;
  }
  return out + "'";
}

bool LocateMatches(const std::vector<std::string>& columns, const DbRow& row,
                   const LocateRequest& r) {
  std::vector<std::string> fields = Split(r.fields, ';');
  std::vector<std::string> values;
  // Values are split at commas only when the text holds one, and they pair with the fields, split
  // at ';', by position; fewer values than fields fails.
  if (!r.null_value)
    values = r.values.find(',') != std::string::npos ? Split(r.values, ',')
                                                     : std::vector<std::string>{r.values};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    int i = ColumnIndex(columns, fields[k]);
    if (i < 0) return false;
    const DbValue& v = row[static_cast<std::size_t>(i)];
    if (r.null_value) {
      if (v) return false;
      continue;
    }
    if (!v || k >= values.size()) return false;
    const std::string& want = values[k];
    // partial_key compares a prefix byte by byte, so "Smi" matches "Smith"; otherwise Compare
    // decides, which treats "3.0" and "3" as equal.
    if (r.partial_key ? v->compare(0, want.size(), want) != 0 : Compare(*v, want) != 0)
      return false;
  }
  return !fields.empty();
}

std::int64_t UpdateCell(DbConnection& db, const std::string& table,
                        const std::vector<std::string>& keys, const DbRow& key_values,
                        const std::string& column, const DbValue& value) {
  // With no keys KeyWhere would give an empty clause and the statement would change every row, so
  // the update is refused.
  if (keys.empty())
    throw DbError("The table " + table + " has no primary key: its rows cannot be changed here");
  // The new value goes first, ahead of the key parameters KeyWhere appends, matching the order of
  // SET ? before WHERE.
  std::vector<DbValue> params{value};
  std::string sql = "UPDATE " + db.Quote(table) + " SET " + db.Quote(column) + " = ?" +
                    KeyWhere(db, keys, key_values, params);
  return db.Execute(sql, params);
}

std::int64_t InsertRow(DbConnection& db, const std::string& table,
                       const std::vector<std::string>& columns, const DbRow& values) {
  std::string sql = "INSERT INTO " + db.Quote(table);
  if (columns.empty()) {
    // MariaDB and MySQL know no DEFAULT VALUES.
    const bool my = ServerUsesBackslashEscapes(db.DbmsName());
    // ServerUsesBackslashEscapes serves as the MariaDB/MySQL test here; with no columns, the new
    // row takes every default.
    return db.Execute(sql + (my ? " () VALUES ()" : " DEFAULT VALUES"));
  }
  std::string names, marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", " : "") + db.Quote(columns[i]);
    marks += i ? ", ?" : "?";
  }
  // values are bound in the order of columns.
  return db.Execute(sql + " (" + names + ") VALUES (" + marks + ")", values);
}

std::optional<DbRow> ReadRow(DbConnection& db, const std::string& table,
                             const std::vector<std::string>& keys, const DbRow& key_values) {
  if (keys.empty()) return std::nullopt;
  std::vector<DbValue> params;
  std::string sql = "SELECT * FROM " + db.Quote(table) + KeyWhere(db, keys, key_values, params);
  QueryResult r = db.Query(sql, params, 2);
  // Anything other than exactly one row gives nullopt, so key values that match several rows read
  // as no row.
  if (r.rows.size() != 1) return std::nullopt;
  return r.rows[0];
}

std::int64_t DeleteRow(DbConnection& db, const std::string& table,
                       const std::vector<std::string>& keys, const DbRow& key_values) {
  // Refused for the same reason as UpdateCell: an empty WHERE would delete every row.
  if (keys.empty())
    throw DbError("The table " + table + " has no primary key: its rows cannot be deleted here");
  std::vector<DbValue> params;
  std::string sql = "DELETE FROM " + db.Quote(table) + KeyWhere(db, keys, key_values, params);
  return db.Execute(sql, params);
}

std::int64_t EmptyTable(DbConnection& db, const std::string& table) {
  // No WHERE clause: every row is deleted, and the count is whatever Execute returns.
  return db.Execute("DELETE FROM " + db.Quote(table));
}

std::string EmptyTableQuestion(const std::string& table, std::int64_t rows) {
  // For table T with 5 rows the text ends "T has 5 records."
  return "Empty (delete) all records from " + table + ", are you sure?\r\n\r\n" + table + " has " +
         std::to_string(rows) + " records.";
}

}  // namespace qz
