/*
 * Reads the whole file and splits it into records under the request's settings. The first record
 * fixes the column count and the headings, and every grid row is cut or padded to that width.
 * Every 100 lines the progress bar moves and the cancel and memory checks run. A stop keeps the
 * rows read so far and still returns true.
 */
#include "textobjects/text_object_grid.h"

#include "textobjects/text_file_bytes.h"
#include "textobjects/text_record_reader.h"

namespace qz {

bool LoadTextObjectGrid(const GridLoadRequest& request, TextObjectGrid& grid, Progress& progress,
                        std::string& error) {
  // Cleared first, so a failed read leaves an empty grid rather than the previous one.
  grid = TextObjectGrid{};
  std::string text;
  if (!ReadTextObjectFile(request.path, text, error)) return false;
  TextRecordReader reader(text, request.settings);
  std::vector<std::string> fields;
  std::size_t columns = 0;
  std::int64_t lines = 0;
  progress.SetRowBar(0);
  while (reader.Next(fields)) {
    ++lines;
    if (lines == 1) {
      columns = fields.size();
      if (request.settings.title_line) {
        grid.headings = fields;
      } else {
        for (std::size_t c = 1; c <= columns; ++c)
          grid.headings.push_back("Col" + std::to_string(c));
      }
    } else if (lines == 2 && fields.size() != columns) {
      // Only the second line is compared; a later line of another length is resized without
      // setting this flag.
      grid.count_error = true;
    }
    // With a title line, the first record becomes the headings only; without one, it is also the
    // first row.
    if (lines > 1 || !request.settings.title_line) {
      if (fields.size() > columns) grid.excess_fields = true;
      fields.resize(columns);
      grid.rows.push_back(fields);
    }
    if (lines % 100 == 0) {
      progress.SetRowBar(
          static_cast<int>(reader.Position() * 100 / (reader.Size() ? reader.Size() : 1)));
      progress.Pump();
      if (!progress.Running()) {
        grid.cancelled = true;
        break;
      }
      if (request.memory_ok && !request.memory_ok()) {
        grid.memory_stopped = true;
        break;
      }
    }
    // The title line counts, so a load_rows of 10 with a title line gives 9 rows.
    if (request.load_rows > 0 && lines >= request.load_rows) break;
  }
  progress.SetRowBar(100);
  return true;
}

std::string ExcessFieldsWarning(const std::string& file) {
  return "After importing " + file +
         "\r\nthere may have been excess field separators\r\nin the data file.\r\neg:  Name     "
         "Currency    Date\r\n     John Doe,345,904.53, 12/12/1999,\r\n\r\nWhere the currency "
         "data column will\r\nbe spread over two or more columns in the grid.";
}

int LongestValue(const TextObjectGrid& grid, std::size_t column) {
  std::size_t longest = 0;
  for (const auto& row : grid.rows)
    if (column < row.size() && row[column].size() > longest) longest = row[column].size();
  return static_cast<int>(longest);
}

}  // namespace qz
