/*
 * Writes the bcp format file for a profile's export. It has one column per export column, with
 * that column's name and width, plus the settings' version and effective separators, and it is
 * placed beside the source. On failure the format file items are cleared from the settings and the
 * user gets a beep and the error message. On success the settings take the file.
 */
#include "bulkcopy/profile_format_file.h"

#include "bulkcopy/bcp_format_file.h"
#include "export/data_cell.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

bool WriteProfileFormatFile(const DataProfile& profile, const std::string& source_path,
                            int record_count, BcpSettings& settings, Prompter& prompter) {
  std::vector<FormatColumn> columns;
  for (const auto& c : ExportColumns(profile)) columns.push_back({c.name, c.width});
  const std::string path = FormatFilePathFor(source_path);
  const std::string text =
      FormatFileText(settings.VersionText(), columns, EffectiveFieldSeparator(settings),
                     EffectiveRowTerminator(settings));
  std::string cause;
  if (!WriteFormatFile(path, text, cause, source_path)) {
    ClearFormatFileSettings(settings);
    prompter.Beep();
    prompter.Fail(kFormatFileErrorMessage);
    return false;
  }
  ApplyFormatFileSettings(settings, path, source_path, record_count);
  return true;
}

}  // namespace qz
