/*
 * Orders the chosen tables so that each is filled after the tables its foreign keys point to. It
 * works in repeated passes, each placing every table that no longer waits on an unplaced parent.
 * When a pass places nothing, the tables left must contain a cycle: it is walked, and its first
 * nullable key is dropped from the waits and recorded as deferred. A cycle whose keys are all
 * non-nullable stops planning with an error and a partial order.
 */
#include "database/fill_plan.h"

#include <algorithm>
#include <map>
#include <set>

namespace qz {

namespace {

// One foreign key between two chosen tables: child waits for parent, and key is the foreign key's
// name, which is what DeferredKey records.
struct Edge {
  std::string child, parent, key;
  bool nullable = false;
};

}  // namespace

// A column the table does not have counts as not nullable, and a key with no columns counts as
// nullable.
bool NullableKey(const SchemaTable& table, const SchemaForeignKey& key) {
  for (const std::string& c : key.columns) {
    const SchemaColumn* col = table.Find(c);
    if (!col || !col->nullable) return false;
  }
  return true;
}

bool IsDeferred(const FillPlan& plan, const std::string& table, const std::string& key) {
  for (const DeferredKey& d : plan.deferred)
    if (d.table == table && d.key == key) return true;
  return false;
}

FillPlan PlanFill(const Schema& schema, const std::vector<std::string>& tables) {
  FillPlan plan;
  std::vector<std::string> names;
  if (tables.empty())
    for (const SchemaTable& t : schema.tables) names.push_back(t.name);
  else
    for (const std::string& n : tables)
      if (const SchemaTable* t = schema.Find(n)) names.push_back(t->name);
  const std::set<std::string> chosen(names.begin(), names.end());

  std::vector<Edge> edges;
  for (const std::string& n : names) {
    const SchemaTable& t = *schema.Find(n);
    for (const SchemaForeignKey& fk : t.foreign_keys) {
      const SchemaTable* parent = schema.Find(fk.parent);
      // A parent that is not filled here only gives the keys it already holds.
      if (!parent || !chosen.count(parent->name)) continue;
      edges.push_back({t.name, parent->name, fk.name, NullableKey(t, fk)});
    }
  }

  std::set<std::string> placed;
  std::vector<bool> dropped(edges.size(), false);
  // Lists the undropped edges from table to a parent not yet placed; a self-reference stays listed
  // until it is dropped, because a table can never be placed before itself.
  auto waiting_on = [&](const std::string& table) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (!dropped[i] && edges[i].child == table && !placed.count(edges[i].parent))
        out.push_back(i);
    return out;
  };
  while (placed.size() < names.size()) {
    bool progress = false;
    // placed grows inside the pass, so a child later in names can follow its parent within the
    // same pass.
    for (const std::string& n : names)
      if (!placed.count(n) && waiting_on(n).empty()) {
        plan.order.push_back(n);
        placed.insert(n);
        progress = true;
      }
    if (progress) continue;
    // Every table left waits for another: follow the waits from the first until one repeats.
    std::string at;
    for (const std::string& n : names)
      if (!placed.count(n)) {
        at = n;
        break;
      }
    std::vector<std::size_t> path;
    std::map<std::string, std::size_t> seen;
    while (!seen.count(at)) {
      seen[at] = path.size();
      // front() cannot fail here: with no progress, every unplaced table has a waiting edge, and
      // that edge's parent is unplaced too.
      const std::size_t e = waiting_on(at).front();
      path.push_back(e);
      at = edges[e].parent;
    }
    // seen holds where each table entered path, so the cycle starts at the first visit of the
    // repeated table; for A->B and B->A the path is [A->B, B->A] and the cycle starts at 0, and a
    // self-reference gives a one-edge cycle.
    const std::vector<std::size_t> cycle(path.begin() + static_cast<long>(seen[at]), path.end());
    auto nullable =
        std::find_if(cycle.begin(), cycle.end(), [&](std::size_t e) { return edges[e].nullable; });
    if (nullable == cycle.end()) {
      std::string named = edges[cycle.front()].child;
      for (std::size_t e : cycle) named += " -> " + edges[e].parent;
      plan.error = "The foreign keys " + named +
                   " form a cycle with no nullable key: no order of the tables can fill them";
      return plan;
    }
    // Only one key is dropped per stall; the next pass shows whether the rest can now be placed.
    dropped[*nullable] = true;
    plan.deferred.push_back({edges[*nullable].child, edges[*nullable].key});
  }
  return plan;
}

}  // namespace qz
