#pragma once
// Loading a text object file into the window's grid ("Load"): the column count from the
// first line, the "Count error" test on the second, one grid row per data line, fields past
// the last column dropped and noted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/progress.h"
#include "textobjects/text_object_settings.h"

namespace qz {

inline constexpr const char* kCountError = "Count error";
inline constexpr const char* kNotAllLoaded = "Not all data was loaded";
inline constexpr const char* kLoadRowsTooSmall = "Load Rows Specify Value is probably too small";

struct TextObjectGrid {
  std::vector<std::string> headings;           // the title line, or "Col1", "Col2", ...
  std::vector<std::vector<std::string>> rows;  // each as wide as headings
  bool count_error = false;     // the second line's field count differs from the first's
  bool excess_fields = false;   // some line had more fields than the first
  bool memory_stopped = false;  // the user declined to go on with memory running low
  bool cancelled = false;       // the progress's run flag was cleared
};

struct GridLoadRequest {
  std::string path;
  TextObjectSettings settings;
  std::int64_t load_rows = 0;  // "Specify": lines to read, the title line counted; 0 = all
  // Asked every 100 lines; false ends loading (low memory and the user declined to go on).
  std::function<bool()> memory_ok;
};

// Reads the file into grid. False with error ("File " + path + " not found", or the reason
// the file could not be read); the rows read before a stop stay in grid.
bool LoadTextObjectGrid(const GridLoadRequest& request, TextObjectGrid& grid, Progress& progress,
                        std::string& error);

// The caution shown when fields past the last column were dropped.
std::string ExcessFieldsWarning(const std::string& file);

// The length of the longest value of a grid column (from 0).
int LongestValue(const TextObjectGrid& grid, std::size_t column);

}  // namespace qz
