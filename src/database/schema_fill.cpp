/*
 * Fills a schema table by table from a FillPlan. DeriveSchemaFill builds each table's fill in plan
 * order, with key starts read from the database unless the tables are to be emptied. RunSchemaFill
 * empties the tables when asked, fills each one, and then sets the deferred foreign keys from the
 * primary keys kept for those tables. A failure or a short table stops the run with the rows
 * written so far.
 */
#include "database/schema_fill.h"

namespace qz {

std::int64_t SchemaFillOptions::RowsOf(const std::string& table) const {
  auto it = table_rows.find(table);
  return it == table_rows.end() ? rows : it->second;
}

std::vector<std::unique_ptr<TableFill>> DeriveSchemaFill(DbConnection& db, const Schema& schema,
                                                         const FillPlan& plan,
                                                         const SchemaFillOptions& options) {
  std::vector<std::unique_ptr<TableFill>> fills;
  for (const std::string& name : plan.order) {
    // Every name in the plan's order is expected to be in the schema.
    const SchemaTable& t = *schema.Find(name);
    // Emptied tables number from 1 again; otherwise keys go on past the highest there.
    const KeyStarts starts = options.truncate ? KeyStarts{} : ReadKeyStarts(db, t);
    fills.push_back(
        std::make_unique<TableFill>(DeriveTableFill(t, plan, options.RowsOf(name), starts)));
  }
  return fills;
}

SchemaFillResult RunSchemaFill(DbConnection& db, const FillPlan& plan,
                               const std::vector<std::unique_ptr<TableFill>>& fills,
                               const SchemaFillOptions& options, const GenerationContext& ctx,
                               Progress& progress) {
  SchemaFillResult result;
  try {
    // Deleting in reverse plan order empties children before the parents they refer to. Any
    // failure here stops the run before a row is written.
    if (options.truncate)
      for (auto it = plan.order.rbegin(); it != plan.order.rend(); ++it)
        db.Execute("DELETE FROM " + db.Quote(*it));
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  std::map<std::string, std::vector<DbRow>> written_keys;
  for (const auto& f : fills) {
    const std::string& name = f->table->name;
    const TableFillOptions table_options{options.RowsOf(name), options.skew, options.batch_rows};
    bool deferred = false;
    // Only a table named by a deferred key keeps its written primary keys for the second pass.
    for (const DeferredKey& d : plan.deferred) deferred = deferred || d.table == name;
    try {
      TableFillResult r = FillTable(db, *f, table_options, ctx, progress, deferred);
      result.rows.push_back({name, r.rows});
      if (deferred) written_keys[name] = std::move(r.primary_keys);
      // Fewer rows than asked means the fill was stopped: the run returns with no error and
      // complete stays false.
      if (r.rows != table_options.rows) return result;  // stopped
    } catch (const std::exception& e) {
      result.rows.push_back({name, 0});
      result.error = e.what();
      return result;
    }
  }
  // The second pass runs only once every table holds its rows, and touches only tables whose keys
  // were kept.
  for (const auto& f : fills) {
    auto keys = written_keys.find(f->table->name);
    if (keys == written_keys.end()) continue;
    try {
      const TableFillOptions table_options{options.RowsOf(f->table->name), options.skew,
                                           options.batch_rows};
      FillDeferredKeys(db, *f, keys->second, table_options, ctx.random);
    } catch (const std::exception& e) {
      result.error = f->table->name + ": " + e.what();
      return result;
    }
  }
  result.complete = true;
  return result;
}

}  // namespace qz
