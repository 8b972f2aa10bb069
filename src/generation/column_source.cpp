/*
 * Keeps a run's column sources by key, where one source may serve several keys. Distinct collapses
 * shared sources so that Prepare and InputFiles reach each source once. Prepare orders the sources
 * by the first profile column that uses each, so their questions follow the display order.
 */
#include "generation/column_source.h"

#include <algorithm>

#include "generation/row_kind_dispatch.h"
#include "profile/data_types.h"

namespace qz {

void ColumnSources::Register(const std::string& key, std::shared_ptr<ColumnSource> source) {
  if (source)
    sources_[key] = std::move(source);
  else
    sources_.erase(key);
}

ColumnSource* ColumnSources::Find(const std::string& key) const {
  auto it = sources_.find(key);
  return it == sources_.end() ? nullptr : it->second.get();
}

std::vector<ColumnSource*> ColumnSources::Distinct() const {
  std::vector<ColumnSource*> distinct;
  // The order follows the map's sorted keys; for example, keys "B" and "P" that hold the same
  // source give a single entry.
  for (const auto& [key, source] : sources_)
    if (std::find(distinct.begin(), distinct.end(), source.get()) == distinct.end())
      distinct.push_back(source.get());
  return distinct;
}

bool ColumnSources::Prepare(const SourceRun& run, std::string& error) const {
  // The sources the profile's columns take, in display order, then the others.
  std::vector<ColumnSource*> order;
  const DataProfile& profile = run.profile;
  for (int pos = 1; pos <= profile.RowCount(); ++pos) {
    // Positions 1..RowCount are display positions; DataRowAt maps each one to its data row.
    const int row = profile.DataRowAt(pos);
    // Only the first four characters of the Id count.
    const ColumnOrigin origin = OriginOfRow(profile.Text(Col::Id, row).substr(0, 4),
                                            TypeFromName(profile.Text(Col::Type, row)), *this);
    // Columns whose origin has no source are skipped, and a source already listed keeps its first
    // place.
    if (origin.source && std::find(order.begin(), order.end(), origin.source) == order.end())
      order.push_back(origin.source);
  }
  // Sources that no column uses are still prepared, but only after all the used ones.
  for (ColumnSource* source : Distinct())
    if (std::find(order.begin(), order.end(), source) == order.end()) order.push_back(source);
  for (ColumnSource* source : order)
    if (!source->Prepare(run, error)) return false;
  return true;
}

std::vector<std::string> ColumnSources::InputFiles(const DataProfile& profile) const {
  std::vector<std::string> files;
  for (ColumnSource* source : Distinct())
    for (std::string& file : source->InputFiles(profile))
      if (std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(std::move(file));
  return files;
}

}  // namespace qz
