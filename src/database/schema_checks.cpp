/*
 * Turns CHECK constraint text into column limits. Tokenize splits the text into words, numbers,
 * quoted texts and punctuation, and drops casts. A recursive-descent Parser accepts only simple
 * predicates joined by AND, and Narrow folds each predicate into its column's ColumnLimits.
 * ApplyCheck parses to the end and looks up every named column before narrowing anything, so a
 * refused check changes no limits. ChecksOfCreateTable cuts each balanced CHECK clause out of a
 * CREATE TABLE statement for ApplyCheck to read.
 */
#include "database/schema_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>

namespace qz {

namespace {

// End is appended to every token list, so the parser can always look at the current token.
enum class Tok { Word, Number, Text, Op, Open, Close, Comma, LBracket, RBracket, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;
};

// Bytes of 0x80 and above count as word characters, so a name holding multi-byte UTF-8 letters
// stays one word.
bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits a check's text; quoted names become words, casts ("::text", "::character
// varying[]") are dropped, since they change nothing a filler keeps to.
std::vector<Token> Tokenize(const std::string& s) {
  // Multi-word type names are matched first, case-insensitively, because the one-word scan stops
  // at a space and would leave "varying" behind as a column word.
  static const char* const kLongTypes[] = {"character varying", "double precision",
                                           "timestamp without time zone",
                                           "timestamp with time zone", "time without time zone"};
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      // A cast is skipped whole. "::numeric(10,2)" loses its name and everything up to and
      // including the closing parenthesis, and "::text[]" loses its trailing brackets, so
      // "'a'::character varying" leaves only the text a.
      i += 2;
      bool long_type = false;
      for (const char* t : kLongTypes) {
        const std::string name = t;
        if (Lower(s.substr(i, name.size())) == name) {
          i += name.size();
          long_type = true;
          break;
        }
      }
      if (!long_type)
        while (i < s.size() && WordChar(s[i])) ++i;
      if (i < s.size() && s[i] == '(') {  // numeric(10,2)
        while (i < s.size() && s[i] != ')') ++i;
        ++i;
      }
      if (s.compare(i, 2, "[]") == 0) i += 2;
    } else if (c == '\'') {
      // A single-quoted literal, where a doubled quote stands for one: 'it''s' gives the text
      // it's. Without a closing quote the text runs to the end of the check.
      std::string text;
      ++i;
      while (i < s.size()) {
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.push_back({Tok::Text, text});
    } else if (c == '"' || c == '`' || c == '[') {
      // A name in double quotes, backquotes or square brackets is kept verbatim as a Word, so
      // "Order Qty" and [Order Qty] both give Order Qty.
      const char close = c == '[' ? ']' : c;
      // "[" opens an array's items after ARRAY, a quoted name elsewhere.
      if (c == '[' && !out.empty() && Lower(out.back().text) == "array") {
        out.push_back({Tok::LBracket, "["});
        ++i;
        continue;
      }
      std::string name;
      ++i;
      while (i < s.size() && s[i] != close) name += s[i++];
      ++i;
      out.push_back({Tok::Word, name});
    } else if (c == ']') {
      out.push_back({Tok::RBracket, "]"});
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() &&
                std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t j = i;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                              s[j] == 'e' || s[j] == 'E'))
        ++j;
      out.push_back({Tok::Number, s.substr(i, j - i)});
      i = j;
    } else if (WordChar(c)) {
      std::size_t j = i;
      while (j < s.size() && WordChar(s[j])) ++j;
      out.push_back({Tok::Word, s.substr(i, j - i)});
      i = j;
    } else if (c == '(') {
      out.push_back({Tok::Open, "("});
      ++i;
    } else if (c == ')') {
      out.push_back({Tok::Close, ")"});
      ++i;
    } else if (c == ',') {
      out.push_back({Tok::Comma, ","});
      ++i;
    } else {
      // Any other character is a one-character operator, or a two-character one when "=" follows
      // or for "<>", so ">=", "!=" and "<>" are each one token.
      std::string op(1, c);
      if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
      out.push_back({Tok::Op, op});
      i += op.size();
    }
  }
  out.push_back({Tok::End, ""});
  return out;
}

// One understood predicate.
struct Predicate {
  std::string column;
  bool length = false;  // on length(column)
  std::string op;       // >=, >, <=, <, =, in
  double value = 0;
  std::vector<std::string> list;
};

// An operand: a column, length(column), a number or a text.
struct Operand {
  enum Kind { Column, Length, Number, Text } kind = Column;
  std::string text;
  double number = 0;
};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // expr := term (AND term)*
  bool Expr(std::vector<Predicate>& out) {
    if (!Term(out)) return false;
    // OR is not handled: an OR word ends this loop with tokens left over, and ApplyCheck's AtEnd
    // test then refuses the whole check.
    while (IsWord("and")) {
      ++p_;
      if (!Term(out)) return false;
    }
    return true;
  }
  bool AtEnd() const { return t_[p_].kind == Tok::End; }

 private:
  bool IsWord(const char* w) const { return t_[p_].kind == Tok::Word && Lower(t_[p_].text) == w; }
  bool Is(Tok k) const { return t_[p_].kind == k; }

  bool Term(std::vector<Predicate>& out) {
    // A parenthesised group is first read as a nested expression and its predicates are added
    // flat, so "(a > 0 AND b < 5)" gives two predicates. If the group does not parse, or an
    // operator, BETWEEN or IN follows it, the position returns to the parenthesis and the term is
    // read as one predicate, as for "(price) > 0".
    if (Is(Tok::Open)) {
      const std::size_t save = p_;
      std::vector<Predicate> inner;
      ++p_;
      if (Expr(inner) && Is(Tok::Close)) {
        ++p_;
        // A group followed by an operator was an operand in parentheses.
        if (!Is(Tok::Op) && !IsWord("between") && !IsWord("in")) {
          out.insert(out.end(), inner.begin(), inner.end());
          return true;
        }
      }
      p_ = save;
    }
    return PredicateTerm(out);
  }

  // Parentheses around an operand are unwrapped, and a minus is taken only before a number ("-5"
  // gives -5 with text "-5"). AND, OR, NOT, BETWEEN and IN are refused. A word followed by "("
  // must be a length function around a plain column.
  std::optional<Operand> ParseOperand() {
    if (Is(Tok::Open)) {
      ++p_;
      auto inner = ParseOperand();
      if (!inner || !Is(Tok::Close)) return std::nullopt;
      ++p_;
      return inner;
    }
    if (Is(Tok::Op) && t_[p_].text == "-") {
      ++p_;
      auto v = ParseOperand();
      if (!v || v->kind != Operand::Number) return std::nullopt;
      v->number = -v->number;
      v->text = "-" + v->text;
      return v;
    }
    if (Is(Tok::Number)) {
      Operand o{Operand::Number, t_[p_].text, std::strtod(t_[p_].text.c_str(), nullptr)};
      ++p_;
      return o;
    }
    if (Is(Tok::Text)) {
      Operand o{Operand::Text, t_[p_].text, 0};
      ++p_;
      return o;
    }
    if (Is(Tok::Word)) {
      const std::string word = t_[p_].text;
      const std::string lw = Lower(word);
      if (lw == "and" || lw == "or" || lw == "not" || lw == "between" || lw == "in")
        return std::nullopt;
      ++p_;
      if (Is(Tok::Open)) {  // a function: only the lengths are understood
        if (lw != "length" && lw != "char_length" && lw != "character_length" && lw != "len")
          return std::nullopt;
        ++p_;
        auto arg = ParseOperand();
        if (!arg || arg->kind != Operand::Column || !Is(Tok::Close)) return std::nullopt;
        ++p_;
        return Operand{Operand::Length, arg->text, 0};
      }
      return Operand{Operand::Column, word, 0};
    }
    return std::nullopt;
  }

  // Reads comma-separated literals up to the close token and consumes it: ")" after IN, "]" inside
  // ARRAY. A column or length() among them refuses the list.
  bool List(std::vector<std::string>& items, Tok close) {
    for (;;) {
      auto v = ParseOperand();
      if (!v || (v->kind != Operand::Number && v->kind != Operand::Text)) return false;
      items.push_back(v->text);
      if (Is(Tok::Comma)) {
        ++p_;
        continue;
      }
      if (!Is(close)) return false;
      ++p_;
      return true;
    }
  }

  bool PredicateTerm(std::vector<Predicate>& out) {
    auto left = ParseOperand();
    if (!left) return false;
    // BETWEEN becomes two inclusive predicates, so "qty BETWEEN 1 AND 10" adds qty >= 1 and qty <=
    // 10. Both bounds must be numbers, and the left side a column or length().
    if (IsWord("between")) {
      ++p_;
      auto lo = ParseOperand();
      if (!IsWord("and")) return false;
      ++p_;
      auto hi = ParseOperand();
      if (!lo || !hi || lo->kind != Operand::Number || hi->kind != Operand::Number) return false;
      if (left->kind != Operand::Column && left->kind != Operand::Length) return false;
      const bool length = left->kind == Operand::Length;
      out.push_back({left->text, length, ">=", lo->number, {}});
      out.push_back({left->text, length, "<=", hi->number, {}});
      return true;
    }
    if (IsWord("in")) {
      ++p_;
      if (!Is(Tok::Open)) return false;
      ++p_;
      Predicate pr{left->text, false, "in", 0, {}};
      if (left->kind != Operand::Column || !List(pr.list, Tok::Close)) return false;
      out.push_back(std::move(pr));
      return true;
    }
    if (!Is(Tok::Op)) return false;
    std::string op = t_[p_].text;
    ++p_;
    if (op == "=" && IsWord("any")) {  // col = ANY (ARRAY[...])
      ++p_;
      if (!Is(Tok::Open)) return false;
      ++p_;
      // An extra pair of parentheses around ARRAY is allowed, so "= ANY ((ARRAY['a','b']))" and "=
      // ANY (ARRAY['a','b'])" both give an IN list of a and b.
      const bool paren = Is(Tok::Open);
      if (paren) ++p_;
      if (!IsWord("array")) return false;
      ++p_;
      if (!Is(Tok::LBracket)) return false;
      ++p_;
      Predicate pr{left->text, false, "in", 0, {}};
      if (left->kind != Operand::Column || !List(pr.list, Tok::RBracket)) return false;
      if (paren) {
        if (!Is(Tok::Close)) return false;
        ++p_;
      }
      if (!Is(Tok::Close)) return false;
      ++p_;
      out.push_back(std::move(pr));
      return true;
    }
    auto right = ParseOperand();
    if (!right) return false;
    // A number on the left is moved to the right and the operator is mirrored, so "0 < price"
    // becomes price > 0; "=" keeps its spelling.
    if (left->kind == Operand::Number && right->kind != Operand::Number) {
      std::swap(left, right);
      static const std::pair<const char*, const char*> kMirror[] = {
          {">=", "<="}, {"<=", ">="}, {">", "<"}, {"<", ">"}};
      for (auto [a, b] : kMirror)
        if (op == a) {
          op = b;
          break;
        }
    }
    if ((left->kind != Operand::Column && left->kind != Operand::Length) ||
        right->kind != Operand::Number)
      return false;
    if (op != ">=" && op != ">" && op != "<=" && op != "<" && op != "=") return false;
    out.push_back({left->text, left->kind == Operand::Length, op, right->number, {}});
    return true;
  }

  std::vector<Token> t_;
  std::size_t p_ = 0;
};

// An IN list replaces any list kept before. Length bounds are kept as integers, with a strict
// bound moved one step inward: length(c) < 10 gives max_length 9, and length(c) > 2 gives
// min_length 3. Each of these only tightens what is already kept.
void Narrow(ColumnLimits& l, const Predicate& p) {
  if (p.op == "in") {
    l.allowed = p.list;
    return;
  }
  if (p.length) {
    const auto n = static_cast<std::int64_t>(p.value);
    if (p.op == "<=" || p.op == "=") l.max_length = std::min(l.max_length.value_or(n), n);
    if (p.op == "<") l.max_length = std::min(l.max_length.value_or(n - 1), n - 1);
    if (p.op == ">=" || p.op == "=") l.min_length = std::max(l.min_length.value_or(n), n);
    if (p.op == ">") l.min_length = std::max(l.min_length.value_or(n + 1), n + 1);
    return;
  }
  // "=" sets both ends. A numeric bound replaces the kept one when it is at least as tight by
  // value, and the exclusive flag follows the predicate that replaced it. For example, x > 0 AND x
  // <= 50 gives min 0 exclusive and max 50 inclusive.
  const bool low = p.op == ">=" || p.op == ">" || p.op == "=";
  const bool high = p.op == "<=" || p.op == "<" || p.op == "=";
  if (low && (!l.min || p.value >= *l.min)) {
    l.min = p.value;
    l.min_exclusive = p.op == ">";
  }
  if (high && (!l.max || p.value <= *l.max)) {
    l.max = p.value;
    l.max_exclusive = p.op == "<";
  }
}

}  // namespace

bool ApplyCheck(const std::string& check, SchemaTable& table) {
  std::string text = check;
  // PostgreSQL's definition starts with the keyword.
  if (Lower(text.substr(0, 5)) == "check") text = text.substr(5);
  // A clause cut from CREATE TABLE keeps its outer parentheses, as in "(qty > 0)", and is read as
  // one parenthesised group.
  Parser parser(Tokenize(text));
  std::vector<Predicate> found;
  if (!parser.Expr(found) || !parser.AtEnd()) return false;
  // Every named column is looked up before any is narrowed, so a check naming an unknown column
  // changes nothing.
  for (const Predicate& p : found)
    if (!table.Find(p.column)) return false;
  for (const Predicate& p : found) Narrow(table.Find(p.column)->limits, p);
  return true;
}

// Returns each clause from the parenthesis after the word to its matching one, inclusive: "qty INT
// CHECK (qty > 0)" gives "(qty > 0)".
std::vector<std::string> ChecksOfCreateTable(const std::string& sql) {
  std::vector<std::string> checks;
  const std::string lower = Lower(sql);
  char quote = 0;
  for (std::size_t at = 0; at < sql.size(); ++at) {
    const char c = sql[at];
    // Texts and quoted names may hold the word too.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      continue;
    }
    // The word must stand alone; the WordChar test on either side passes over "checked" and
    // "rechecks".
    if (lower.compare(at, 5, "check") != 0 || (at > 0 && WordChar(lower[at - 1])) ||
        (at + 5 < sql.size() && WordChar(lower[at + 5])))
      continue;
    std::size_t open = at + 5;
    while (open < sql.size() && std::isspace(static_cast<unsigned char>(sql[open]))) ++open;
    if (open >= sql.size() || sql[open] != '(') continue;
    int depth = 0;
    char inner = 0;
    std::size_t i = open;
    for (; i < sql.size(); ++i) {
      const char d = sql[i];
      if (inner) {
        if (d == inner) inner = 0;
        continue;
      }
      if (d == '\'' || d == '"' || d == '`')
        inner = d;
      else if (d == '(')
        ++depth;
      else if (d == ')' && --depth == 0)
        break;
    }
    // An unbalanced clause ends the scan, and the clauses found before it are still returned.
    if (i >= sql.size()) break;
    checks.push_back(sql.substr(open, i - open + 1));
    at = i;
  }
  return checks;
}

}  // namespace qz
