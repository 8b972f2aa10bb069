#pragma once
// "Accept" of the text object window: the object's chosen columns become profile rows
// ("G-" + value kind, the column's name, "TextObject", the Format path, the head row's Range,
// Start, Width, Done 1), placed where the object stands, the other rows kept in order.
#include <string>
#include <vector>

#include "profile/data_profile.h"
#include "textobjects/text_object_settings.h"
#include "textobjects/value_kind_check.h"

namespace qz {

struct TextObjectColumnChoice {
  int column = 0;  // file column, from 1
  ValueKind kind = ValueKind::AsText;
  int width = 0;        // the explicit width, else the longest loaded value
  std::string heading;  // the column's title
};

struct TextObjectAcceptance {
  int calling_row = 0;          // the data row the window was opened from
  std::string reopened_format;  // the object's Format when it was re-opened; "" for a new one
  std::string path;             // the file now loaded
  TextObjectSettings settings;
  int file_columns = 0;
  bool use_title = false;
  bool keep_head_width = false;                // opened with a text length limit (automation)
  std::vector<TextObjectColumnChoice> chosen;  // in grid order, at least one
};

// Writes the object's rows. A new object's head row is the calling row and its further rows
// follow it; a re-opened object's rows are replaced where its first row stood. Rows of other
// objects and fields keep their order. Throws MaxCreateError when the rows would pass 250
// (the profile is then unchanged). Marks the profile modified.
void WriteTextObjectRows(DataProfile& profile, const TextObjectAcceptance& acceptance);

}  // namespace qz
