/*
 * Fills a schema table with generated rows and checks beforehand whether a fill plan can work.
 * FillTable binds each kept column's value into a BatchInserter: foreign-key columns take parent
 * keys loaded once per key, CHECK-listed columns take a random allowed value, and the rest take
 * profile cells, made unique and cut to the column width where needed. When asked, FillTable
 * returns the primary keys it wrote. FillDeferredKeys takes those keys afterwards and sets the
 * deferred foreign-key columns through a temporary staging table and a single UPDATE per key.
 * FillProblems reports, without writing anything, the plan's conflicts with the schema's NOT NULL,
 * CHECK and width rules.
 */
#include "database/table_fill.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "database/batch_insert.h"
#include "database/column_roles.h"
#include "database/fk_source.h"
#include "database/pumping.h"
#include "export/data_cell.h"
#include "platform/error_log.h"
#include "platform/progress.h"

namespace qz {

namespace {

bool IsIntegerClass(FieldClass c) {
  return c == FieldClass::Smallint || c == FieldClass::Integer || c == FieldClass::Word ||
         c == FieldClass::Largeint;
}

PumpChars CharsOf(const FormatSet& f) {
  PumpChars c;
  c.decimal = f.decimal;
  c.date_separator = f.date_separator;
  c.time_separator = f.time_separator;
  c.am = f.am;
  c.pm = f.pm;
  return c;
}

// A value made distinct by a number: "name" becomes "name17", "a.b@c" becomes "a.b17@c",
// cut so that it stays within width characters.
void Distinguish(std::string& value, std::int64_t number, std::int64_t width) {
  // Digits go before the "@" when there is one. With no width limit, "name" and 17 give "name17".
  // With width 6, "a.b@c" and 17 give head "a.b", tail "@c" and room 4; since 3 + 4 > 6, the head
  // is cut to 2 characters, which gives "a.17@c".
  const std::string digits = std::to_string(number);
  const std::size_t at = value.find('@');
  std::string head = at == std::string::npos ? value : value.substr(0, at);
  const std::string tail = at == std::string::npos ? "" : value.substr(at);
  const auto room = static_cast<std::int64_t>(digits.size() + tail.size());
  if (width > 0 && static_cast<std::int64_t>(head.size()) + room > width) {
    if (width - static_cast<std::int64_t>(digits.size()) < static_cast<std::int64_t>(tail.size()))
      head.clear(), value = digits;
    else
      head.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, width - room)));
  }
  if (value != digits || head.size() || tail.size()) value = head + digits + tail;
  // The final cut keeps the last width characters, so the digits survive ahead of the head. If
  // even the digits do not fit, for example width 1 with number 17, the value becomes "7".
  if (width > 0 && static_cast<std::int64_t>(value.size()) > width)
    value = value.substr(value.size() - static_cast<std::size_t>(width));
}

std::int64_t CountRows(DbConnection& db, const std::string& table) {
  const QueryResult r = db.Query("SELECT COUNT(*) FROM " + db.Quote(table));
  // An empty result counts as 0 rows, and so does a NULL count.
  return r.rows.empty() ? 0 : std::stoll(r.rows[0].at(0).value_or("0"));
}

// The foreign keys whose tuples together make one of the table's keys: their combinations
// are taken in turn so that no child row repeats one.
std::vector<const SchemaForeignKey*> KeyOfForeignKeys(const TableFill& fill) {
  // Only the first key whose columns all belong to foreign keys is used. Its foreign keys are
  // listed once each, in the order first met. A key that touches any deferred foreign key is
  // passed over, because deferred columns stay NULL during the fill.
  const SchemaTable& t = *fill.table;
  for (const SchemaKey& k : t.keys) {
    std::vector<const SchemaForeignKey*> fks;
    bool covered = true;
    for (const std::string& c : k.columns) {
      const SchemaForeignKey* fk = t.ForeignKeyOf(c);
      if (!fk) {
        covered = false;
        break;
      }
      for (const SchemaColumnFill& f : fill.columns)
        if (f.key == fk && f.deferred) covered = false;
      if (std::find(fks.begin(), fks.end(), fk) == fks.end()) fks.push_back(fk);
    }
    if (covered && !fks.empty()) return fks;
  }
  return {};
}

}  // namespace

// Only integer columns that belong to at least one key get a start. Each start is MAX + 1, so a
// MAX of 41 gives 42. An empty table or a NULL MAX gives 1, and starts below 1 are raised to 1.
KeyStarts ReadKeyStarts(DbConnection& db, const SchemaTable& table) {
  KeyStarts starts;
  for (const SchemaColumn& c : table.columns) {
    if (!IsIntegerClass(c.cls) || table.KeysOf(c.name).empty()) continue;
    const QueryResult r =
        db.Query("SELECT MAX(" + db.Quote(c.name) + ") FROM " + db.Quote(table.name));
    std::int64_t next = 1;
    if (!r.rows.empty() && r.rows[0].at(0)) next = std::stoll(*r.rows[0][0]) + 1;
    starts.next.push_back({c.name, std::max<std::int64_t>(next, 1)});
  }
  return starts;
}

TableFillResult FillTable(DbConnection& db, const TableFill& fill, const TableFillOptions& options,
                          const GenerationContext& ctx, Progress& progress, bool keep_keys) {
  const SchemaTable& t = *fill.table;
  TableFillResult result;
  std::vector<const SchemaColumnFill*> cols;
  std::vector<InsertColumn> insert;
  std::vector<BindKind> kinds;
  std::vector<PumpField> fields;
  // LeftOut columns are dropped here, so cols, kinds, insert and fields share one index k, which
  // is also the inserter's bind position.
  for (const SchemaColumnFill& f : fill.columns) {
    if (f.source == FillSource::LeftOut) continue;
    cols.push_back(&f);
    kinds.push_back(BindKindOf(f.schema->cls));
    insert.push_back({f.column, kinds.back(), f.schema->size});
    fields.push_back({f.column, f.schema->cls, true, f.schema->size, false, {}});
  }
  // A table whose columns are all LeftOut cannot be filled, so it is rejected before anything is
  // loaded.
  if (cols.empty()) throw std::runtime_error(t.name + ": no column takes a value");

  // Parents' keys, loaded once: the rows they held before and those this run gave them.
  std::map<const SchemaForeignKey*, ParentKeys> parents;
  // Only non-deferred foreign-key columns load parents, once per key. Deferred keys are loaded
  // later by FillDeferredKeys.
  for (const SchemaColumnFill* f : cols)
    if (f->source == FillSource::ForeignKey && !f->deferred && !parents.count(f->key)) {
      ParentKeys& keys = parents[f->key];
      keys.Load(db, f->key->parent, f->key->parent_columns);
      keys.SetSkew(options.skew);
      // An empty parent is fatal only when NullableKey says the key cannot be NULL. Otherwise its
      // columns get NULL further down.
      if (keys.Count() == 0 && !NullableKey(t, *f->key))
        throw std::runtime_error(t.name + ": its parent " + f->key->parent +
                                 " holds no rows to refer to");
    }
  const std::vector<const SchemaForeignKey*> combined = KeyOfForeignKeys(fill);
  std::vector<std::size_t> counts;
  std::uint64_t combinations = 1;
  for (const SchemaForeignKey* fk : combined) {
    counts.push_back(parents[fk].Count());
    // An empty parent counts as 1 so the product never drops to zero. For example, parents of 3
    // and 4 rows give 12 combinations; with 5 rows existing and 10 asked, 15 > 12 and the fill is
    // refused.
    combinations *= std::max<std::size_t>(counts.back(), 1);
  }
  const std::int64_t existing = CountRows(db, t.name);
  if (!combined.empty() && static_cast<std::uint64_t>(existing + options.rows) > combinations)
    throw std::runtime_error(t.name + ": its key of foreign keys has " +
                             std::to_string(combinations) + " parent combinations, " +
                             std::to_string(existing + options.rows) + " rows are asked");

  // Combinations the table holds already are passed over: the parents may have grown since,
  // so the order of combinations no longer lines up with the rows there.
  std::set<std::vector<std::string>> held;
  if (!combined.empty() && existing > 0) {
    std::string list;
    for (const SchemaForeignKey* fk : combined)
      for (const std::string& c : fk->columns) list += (list.empty() ? "" : ", ") + db.Quote(c);
    // Existing tuples are read as text, with NULL as "". This lets them compare with the tuples
    // built in take_combination.
    for (const DbRow& r : db.Query("SELECT " + list + " FROM " + db.Quote(t.name)).rows) {
      std::vector<std::string> tuple;
      for (const DbValue& v : r) tuple.push_back(v.value_or(""));
      held.insert(std::move(tuple));
    }
  }
  std::uint64_t next_combination = 0;
  auto take_combination = [&]() {
    for (;;) {
      auto pick = CombinationAt(next_combination++, counts);
      std::vector<std::string> tuple;
      for (std::size_t i = 0; i < combined.size(); ++i)
        for (const DbValue& v : parents[combined[i]].Tuple(pick[i]))
          tuple.push_back(v.value_or(""));
      // A held tuple is skipped. Once the index has passed every combination, the pick is returned
      // even if held, so the loop always ends.
      if (!held.count(tuple) || next_combination >= combinations) return pick;
    }
  };

  ErrorLog log;
  {
    std::string error;
    const SourceRun run{fill.profile, options.rows, RunKind::Export, nullptr, progress, log};
    // Sources the profile needs must prepare before any row is made. The error reported is
    // Prepare's own text, or else the first logged line.
    if (!TheColumnSources().Prepare(run, error))
      throw std::runtime_error(
          t.name + ": " + (error.empty() && !log.Lines().empty() ? log.Lines().front() : error));
  }
  DataCellState cells(fill.profile, options.rows, ctx, log, TheColumnSources());
  std::vector<int> positions;
  for (const SchemaColumnFill* f : cols)
    positions.push_back(
        f->source == FillSource::Profile ? fill.profile.DisplayPositionOf(f->profile_row) : 0);
  std::vector<int> pk_at;  // insert positions of the primary key's columns
  if (keep_keys && !t.keys.empty() && t.keys.front().primary)
    for (const std::string& k : t.keys.front().columns)
      for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i]->column == k) pk_at.push_back(static_cast<int>(i));
  // Keys are recorded only when every primary-key column is among the inserted columns. Otherwise
  // a recorded key would be partial.
  const bool record = keep_keys && !pk_at.empty() && pk_at.size() == t.keys.front().columns.size();

  const bool utf8 = ServerTakesUtf8(db);
  const PumpChars chars = CharsOf(ctx.formats);
  std::string text, scratch;
  std::vector<std::optional<std::string>> row_values(cols.size());
  BatchInserter ins(db, t.name, insert, options.batch_rows);
  try {
    for (std::int64_t row = 1; row <= options.rows; ++row) {
      // drawn holds, for this row, the parent index chosen for each foreign key. Every column of a
      // multi-column key therefore takes parts of the same parent tuple.
      std::map<const SchemaForeignKey*, std::size_t> drawn;
      if (!combined.empty()) {
        auto pick = take_combination();
        for (std::size_t i = 0; i < combined.size(); ++i) drawn[combined[i]] = pick[i];
      }
      for (std::size_t k = 0; k < cols.size(); ++k) {
        const SchemaColumnFill& f = *cols[k];
        row_values[k].reset();
        // Because of the short-circuit, a column with null_percent 0 consumes no random draw. With
        // 25, a draw of Random(100) below 25 makes the value NULL.
        const bool null_draw = f.null_percent > 0 && ctx.random.Random(100) < f.null_percent;
        if (f.source == FillSource::ForeignKey) {
          // Deferred key columns are bound as NULL here and set later by FillDeferredKeys.
          if (f.deferred || null_draw) {
            ins.SetNull(k);
            continue;
          }
          const ParentKeys& keys = parents[f.key];
          if (keys.Count() == 0) {
            ins.SetNull(k);
            continue;
          }
          auto at = drawn.find(f.key);
          // Keys outside the combined set draw a parent at random, using the skew set at load.
          if (at == drawn.end()) at = drawn.emplace(f.key, keys.Draw(ctx.random)).first;
          const DbValue& v = keys.Tuple(at->second).at(f.key_part);
          if (!v) {
            ins.SetNull(k);
            continue;
          }
          BindPumpValue(ins, k, kinds[k], *v, chars, row, fields[k], false, scratch);
          row_values[k] = *v;
          continue;
        }
        if (null_draw) {
          ins.SetNull(k);
          continue;
        }
        if (f.source == FillSource::Choice) {
          // Choice columns pick uniformly from the CHECK's allowed values.
          const auto& list = f.schema->limits.allowed;
          const std::string& v = list[static_cast<std::size_t>(
              ctx.random.Random(static_cast<std::int64_t>(list.size())))];
          BindPumpValue(ins, k, kinds[k], v, chars, row, fields[k], false, scratch);
          row_values[k] = v;
          continue;
        }
        cells.GetDataCell(row, positions[k], text, progress);
        if (kinds[k] == BindKind::Text) {
          // The width is the CHECK's max_length when one is set, and the column size otherwise; 0
          // means no cut. Unique text is numbered with existing + row so that it follows the rows
          // already in the table.
          const std::int64_t width = f.schema->limits.max_length.value_or(f.schema->size);
          if (f.unique) Distinguish(text, existing + row, width);
          if (width > 0 && static_cast<std::int64_t>(text.size()) > width)
            text.resize(static_cast<std::size_t>(width));
        }
        BindPumpValue(ins, k, kinds[k], text, chars, row, fields[k], utf8, scratch);
        row_values[k] = kinds[k] == BindKind::Text && utf8 && !scratch.empty() ? text : text;
      }
      // Any cell error or logged line aborts the whole table. The throw falls into the catch-all
      // below, which rolls the inserter back.
      if (!cells.Errors().empty() || !log.Lines().empty())
        throw std::runtime_error(
            t.name + ": " + (log.Lines().empty() ? cells.Errors().front() : log.Lines().front()));
      ins.EndRow(row);
      if (record) {
        DbRow key;
        for (int at : pk_at) key.push_back(row_values[static_cast<std::size_t>(at)]);
        result.primary_keys.push_back(std::move(key));
      }
      result.rows = row;
      // The progress pump runs every 1024 rows. The stop check runs every row, and it breaks only
      // after the current row has ended, so rows written so far are flushed and committed.
      if ((row & 1023) == 0) progress.Pump();
      if (!progress.Running()) break;
    }
    ins.Flush();
    std::vector<std::string> names;
    for (const InsertColumn& c : insert) names.push_back(c.name);
    // CatchUpSequences runs only when rows were inserted, and it gets the names of the inserted
    // columns.
    if (result.rows > 0) CatchUpSequences(db, t.name, names);
    ins.Commit();
  } catch (const InsertError& e) {
    // Insert failures are rethrown with the table name and the error's location. Any other failure
    // is rethrown unchanged after the rollback.
    ins.Rollback();
    throw std::runtime_error(t.name + ": " + e.Where() + ": " + e.what());
  } catch (...) {
    ins.Rollback();
    throw;
  }
  return result;
}

namespace {

enum class UpdateForm { From, Join, Subquery };

// The form is chosen by substring of DbmsName: PostgreSQL uses UPDATE ... FROM, MariaDB or MySQL
// use UPDATE ... JOIN, and every other server uses correlated subqueries.
UpdateForm UpdateFormOf(DbConnection& db) {
  const std::string dbms = db.DbmsName();
  if (dbms.find("PostgreSQL") != std::string::npos) return UpdateForm::From;
  if (dbms.find("MariaDB") != std::string::npos || dbms.find("MySQL") != std::string::npos)
    return UpdateForm::Join;
  return UpdateForm::Subquery;
}

// The one UPDATE that sets the key columns of the rows whose primary keys the staging table
// holds (k0.. the primary key, f0.. the foreign key's columns).
std::string StagedUpdateSql(DbConnection& db, const std::string& table, const std::string& stage,
                            const std::vector<std::string>& pk,
                            const std::vector<std::string>& fk) {
  // Staging columns are named k0.. and f0.., matching the aliases FillDeferredKeys gives them. For
  // example, with pk {id} and fk {owner}, the From form reads: UPDATE "t" AS c SET "owner" = s.f0
  // FROM stage s WHERE c."id" = s.k0.
  auto k = [](std::size_t i) { return "k" + std::to_string(i); };
  auto f = [](std::size_t i) { return "f" + std::to_string(i); };
  std::string match;
  for (std::size_t i = 0; i < pk.size(); ++i)
    match += (i ? " AND " : "") + std::string("c.") + db.Quote(pk[i]) + " = s." + k(i);
  std::string sql;
  switch (UpdateFormOf(db)) {
    case UpdateForm::From:
      sql = "UPDATE " + db.Quote(table) + " AS c SET ";
      for (std::size_t i = 0; i < fk.size(); ++i)
        sql += (i ? ", " : "") + db.Quote(fk[i]) + " = s." + f(i);
      return sql + " FROM " + stage + " s WHERE " + match;
    case UpdateForm::Join:
      sql = "UPDATE " + db.Quote(table) + " c JOIN " + stage + " s ON " + match + " SET ";
      for (std::size_t i = 0; i < fk.size(); ++i)
        sql += (i ? ", " : "") + std::string("c.") + db.Quote(fk[i]) + " = s." + f(i);
      return sql;
    case UpdateForm::Subquery:
      break;
  }
  // Standard SQL: each column from a subquery on the staging table.
  std::string inner;
  for (std::size_t i = 0; i < pk.size(); ++i)
    inner += (i ? " AND " : "") + std::string("s.") + k(i) + " = " + db.Quote(table) + "." +
             db.Quote(pk[i]);
  sql = "UPDATE " + db.Quote(table) + " SET ";
  for (std::size_t i = 0; i < fk.size(); ++i)
    sql += (i ? ", " : "") + db.Quote(fk[i]) + " = (SELECT s." + f(i) + " FROM " + stage +
           " s WHERE " + inner + ")";
  // WHERE EXISTS limits the update to rows that have a staged pair. Without it, the scalar
  // subqueries would set unpaired rows to NULL.
  return sql + " WHERE EXISTS (SELECT 1 FROM " + stage + " s WHERE " + inner + ")";
}

}  // namespace

std::int64_t FillDeferredKeys(DbConnection& db, const TableFill& fill,
                              const std::vector<DbRow>& primary_keys,
                              const TableFillOptions& options, RandomSource& random) {
  const SchemaTable& t = *fill.table;
  // Rows can be found again only by primary key, so a table without one gets no deferred keys.
  if (t.keys.empty() || !t.keys.front().primary) return 0;
  const std::vector<std::string>& pk = t.keys.front().columns;
  const bool utf8 = false;  // keys come back as the server gave them
  std::int64_t set = 0;
  std::vector<const SchemaForeignKey*> done;
  for (const SchemaColumnFill& f : fill.columns) {
    if (f.source != FillSource::ForeignKey || !f.deferred) continue;
    // Several columns of one foreign key share a single pass, so each key is staged and updated
    // once.
    if (std::find(done.begin(), done.end(), f.key) != done.end()) continue;
    done.push_back(f.key);
    ParentKeys keys;
    keys.Load(db, f.key->parent, f.key->parent_columns);
    keys.SetSkew(options.skew);
    // A key whose parent holds no rows is skipped, and its columns keep the NULL they were
    // inserted with.
    if (keys.Count() == 0) continue;
    // The pairs of (row, parent) go to a staging table shaped like the columns, then one
    // UPDATE sets them all: a statement per row would cost a round trip each.
    const std::string stage = db.Quote("qz_fill_stage");
    std::string shape;
    std::vector<InsertColumn> columns;
    std::vector<BindKind> kinds;
    std::vector<PumpField> fields;
    // Each staging column takes the real column's class and size, so binding matches the types the
    // table itself uses.
    auto add = [&](const std::string& column, const std::string& alias) {
      const SchemaColumn* c = t.Find(column);
      shape += (shape.empty() ? "" : ", ") + db.Quote(column) + " AS " + alias;
      kinds.push_back(BindKindOf(c->cls));
      columns.push_back({alias, kinds.back(), c->size});
      fields.push_back({alias, c->cls, true, c->size, false, {}});
    };
    for (std::size_t i = 0; i < pk.size(); ++i) add(pk[i], "k" + std::to_string(i));
    for (std::size_t i = 0; i < f.key->columns.size(); ++i)
      add(f.key->columns[i], "f" + std::to_string(i));
    try {
      // Any leftover staging table is dropped first. A DbError from that drop is ignored, since
      // the table may not exist.
      db.Execute("DROP TABLE IF EXISTS " + stage);
    } catch (const DbError&) {
    }
    // WHERE 1 = 0 copies only the column shapes, under the k and f aliases, and copies no rows.
    db.Execute("CREATE TEMPORARY TABLE " + stage + " AS SELECT " + shape + " FROM " +
               db.Quote(t.name) + " WHERE 1 = 0");
    try {
      const PumpChars chars;
      std::string scratch;
      {
        BatchInserter ins(db, "qz_fill_stage", columns, options.batch_rows);
        std::int64_t row = 0;
        for (const DbRow& key : primary_keys) {
          // A row that draws NULL is left out of the staging table. The UPDATE then leaves its key
          // NULL.
          if (f.null_percent > 0 && random.Random(100) < f.null_percent) continue;
          const DbRow& parent = keys.Tuple(keys.Draw(random));
          std::size_t k = 0;
          // Bind positions run across the primary key and then the parent tuple. Each key row must
          // hold pk.size() values and each parent tuple the key's column count, matching the order
          // in which add was called.
          for (const DbRow* part : {&key, &parent})
            for (const DbValue& v : *part) {
              if (v)
                BindPumpValue(ins, k, kinds[k], *v, chars, row + 1, fields[k], utf8, scratch);
              else
                ins.SetNull(k);
              ++k;
            }
          ins.EndRow(++row);
        }
        ins.Flush();
        // The inserter's scope closes right after its commit, before the staging table is indexed
        // and read.
        ins.Commit();
      }
      if (UpdateFormOf(db) == UpdateForm::Subquery) {
        // Each row's subquery finds its pair through an index, not a scan of them all.
        std::string ks;
        for (std::size_t i = 0; i < pk.size(); ++i) ks += (i ? ", k" : "k") + std::to_string(i);
        db.Execute("CREATE INDEX " + db.Quote("qz_fill_stage_k") + " ON " + stage + " (" + ks +
                   ")");
      }
      // The count each UPDATE's Execute returns is added up across the keys.
      set += db.Execute(StagedUpdateSql(db, t.name, stage, pk, f.key->columns));
      db.Execute("DROP TABLE " + stage);
    } catch (...) {
      // On any failure the staging table is dropped before the error is rethrown. A DbError from
      // that drop is ignored, so the original error is the one that surfaces.
      try {
        db.Execute("DROP TABLE IF EXISTS " + stage);
      } catch (const DbError&) {
      }
      throw;
    }
  }
  return set;
}

}  // namespace qz

namespace qz {

// Problems are collected, not thrown, so every conflict in the plan is reported at once.
std::vector<std::string> FillProblems(const TableFill& fill, std::int64_t rows) {
  std::vector<std::string> problems;
  const std::string table = fill.table->name;
  {
    // The name files and text objects the rules read must load.
    SilentProgress progress;
    ErrorLog log;
    std::string error;
    const SourceRun run{fill.profile, rows, RunKind::Export, nullptr, progress, log};
    // Preparing with a SilentProgress checks that the profile's sources load, without showing
    // progress.
    if (!TheColumnSources().Prepare(run, error))
      problems.push_back(table + ": " +
                         (error.empty() && !log.Lines().empty() ? log.Lines().front() : error));
  }
  for (const SchemaColumnFill& f : fill.columns) {
    const SchemaColumn& c = *f.schema;
    const std::string where = table + "." + f.column + ": ";
    if (f.source == FillSource::LeftOut) {
      // A left-out column is a problem only when the server cannot fill it by itself: it is
      // writable and NOT NULL, with no default and no sequence.
      if (c.Writable() && !c.nullable && !c.default_value && !c.sequenced)
        problems.push_back(where + "NOT NULL and no rule fills it (" + f.note + ")");
      continue;
    }
    if (f.source == FillSource::Choice && f.unique &&
        static_cast<std::int64_t>(c.limits.allowed.size()) < rows)
      problems.push_back(where + "Unique: " + std::to_string(rows) + " rows asked, the CHECK has " +
                         std::to_string(c.limits.allowed.size()) + " values");
    if (f.source != FillSource::Profile) continue;
    const DataProfile& p = fill.profile;
    const int r = f.profile_row;
    const std::string type = p.Text(Col::Type, r);

    if (!type.empty() && !IsCompatible(type, c.cls))
      problems.push_back(where + "the rule's type " + type + " does not suit a " + c.type_name +
                         " column");
    // Unique text is numbered with the row number, so the column must hold at least its digits.
    // For example, 1000 rows need 4 characters, so a 3-character column is reported.
    if (f.unique && BindKindOf(c.cls) == BindKind::Text && c.size > 0 &&
        static_cast<std::int64_t>(std::to_string(rows).size()) > c.size)
      problems.push_back(where + "Unique: " + std::to_string(rows) + " rows asked, " +
                         std::to_string(c.size) + " characters cannot hold that many values");
    if (BindKindOf(c.cls) == BindKind::Text && c.size > 0) {
      const std::string w = p.Text(Col::Width, r);
      if (!w.empty() && std::atoll(w.c_str()) > c.size)
        problems.push_back(where + "the rule's width " + w + " is wider than the column's " +
                           std::to_string(c.size) + " characters");
    }
    if (c.limits.min || c.limits.max) {
      const std::string start = p.Text(Col::Start, r), stop = p.Text(Col::Stop, r);
      char* end = nullptr;
      const double a = std::strtod(start.c_str(), &end);
      // A bound counts only when strtod consumed the whole text. Empty or partly numeric bounds
      // skip the range check.
      const bool a_ok = !start.empty() && end && *end == 0;
      const double b = std::strtod(stop.c_str(), &end);
      const bool b_ok = !stop.empty() && end && *end == 0;
      if (a_ok && b_ok) {
        // The bounds are ordered first, so a rule running from 200 down to 0 is checked like 0 to
        // 200. Against a CHECK maximum of 100, either one is reported.
        const double lo = std::min(a, b), hi = std::max(a, b);
        if ((c.limits.min && lo < *c.limits.min) || (c.limits.max && hi > *c.limits.max))
          problems.push_back(where + "the rule's range " + start + " to " + stop +
                             " leaves the CHECK's limits");
      }
    }
  }
  return problems;
}

}  // namespace qz
