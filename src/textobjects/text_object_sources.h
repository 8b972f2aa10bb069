#pragma once
// TextObject columns: their values come from the text object cache, which the preparation of
// a build or an export loads from the objects' files.
#include <memory>
#include <string>
#include <vector>

#include "generation/column_source.h"
#include "settings/settings.h"
#include "textobjects/text_object_cache.h"
#include "textobjects/text_object_load.h"

namespace qz {

class TextObjectColumns : public ColumnSource {
 public:
  // settings: read at each run (RestartTextObject).
  TextObjectColumns(TextObjectCache& cache, const Settings& settings);
  // Loads the objects of a profile with TextObject rows. A build shows the loader's messages
  // and "Error loading Text Objects"; an export shows them, asks once when an object is
  // shorter than the rows wanted (unless objects restart) and gives the reason in error.
  bool Prepare(const SourceRun& run, std::string& error) override;
  std::vector<std::string> InputFiles(const DataProfile& profile) const override;
  bool FillColumn(const ColumnFill& fill) override;
  std::unique_ptr<CellSource> MakeCells(const ExportColumn& column, std::int64_t rows,
                                        const GenerationContext& ctx) override;

 private:
  bool FinishBuildLoad(const TextObjectLoadReport& report, Prompter* prompter) const;
  bool FinishExportLoad(const TextObjectLoadReport& report, const SourceRun& run,
                        std::string& error) const;

  TextObjectCache& cache_;
  const Settings& settings_;
};

// Registers the text objects of cache under "TextObject".
void UseTextObjects(ColumnSources& sources, TextObjectCache& cache, const Settings& settings);

}  // namespace qz
