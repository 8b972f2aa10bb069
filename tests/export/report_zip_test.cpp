// The export report's lines and the zip of the last export read back by unzip and libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "export/export_report.h"
#include "export/zip_export.h"
#include "support/test_support.h"

namespace qz {
namespace {

// S separates the cells of a report line; the expected lines place it between cells and
// ReportRowCells splits on it.
const std::string S(1, '\xF9');

TEST(ExportReport, HeadingProfileRowsAndParameters) {
  DataProfile profile;
  const char* rows[][3] = {
      {"G", "Id", "Integers"}, {"G-3", "Joined", "Dates"}, {"O", "City", "TextObject"}};
  for (const auto& r : rows) {
    const int row = profile.AddRow();
    profile.SetCell(Col::Id, row, r[0]);
    profile.SetCell(Col::Name, row, r[1]);
    profile.SetCell(Col::Type, row, r[2]);
    profile.SetCell(Col::Width, row, "6");
  }
  // Row 3's Format holds a path. The report shows only its file name, behind a "..\" prefix.
  profile.SetCell(Col::Format, 3, "/home/me/data/cities.csv");
  TVKReport report("12/13/2026 7:00:00 AM");
  // A new report is not yet reported; after the export and the profile have been reported, it is.
  EXPECT_FALSE(report.Reported());
  report.ReportExport("Delimited", ",", "\"", "/tmp/out.txt", "1000");
  report.ReportProfile(profile, "/home/me/people.qzd");
  EXPECT_TRUE(report.Reported());
  // The line order is: date, a blank line, the heading, "DP:" with the profile's file name only,
  // one line per field, then the export parameters and two blank lines. Only the Dates field gets
  // AsDate in its last cell.
  const std::vector<std::string> expected = {
      "Date 12/13/2026 7:00:00 AM",
      "",
      "Name" + S + "Type" + S + "Format" + S + "Range" + S + "Start" + S + "Stop" + S + "Order" +
          S + "Width" + S + "AsDataType",
      "DP: people.qzd",
      "Id" + S + "Integers" + S + S + S + S + S + S + "6" + S,
      "Joined" + S + "Dates" + S + S + S + S + S + S + "6" + S + "AsDate",
      "City" + S + "TextObject" + S + "..\\cities.csv" + S + S + S + S + S + "6" + S,
      "Export Parameters:",
      "File Type" + S + "Separator" + S + "Delimiter" + S + "Folder" + S + "Rows",
      "Delimited" + S + "," + S + "\"" + S + "/tmp/out.txt" + S + "1000",
      "",
      ""};
  EXPECT_EQ(report.Lines(), expected);
  // Lines are joined with CRLF, with none after the last line.
  EXPECT_EQ(ReportText({"a", "b"}), "a\r\nb");
  // A "DP:" line stays one cell even though it contains the separator. Other lines are split, and
  // a trailing separator gives an empty last cell.
  EXPECT_EQ(ReportRowCells("DP: x" + S + "y"), std::vector<std::string>{"DP: x" + S + "y"});
  EXPECT_EQ(ReportRowCells("a" + S + "b" + S), (std::vector<std::string>{"a", "b", ""}));
  // Restart begins a fresh report with the new date: three lines, and not yet reported.
  report.Restart("d");
  EXPECT_EQ(report.Lines().size(), 3u);
  EXPECT_FALSE(report.Reported());
}

// Reads entry 0 in full and decrypts with the password when one is given. Each kind of failure
// maps to its own marker string, so a failed comparison shows which step went wrong.
std::string ReadEntry(const std::string& archive, const std::string& password) {
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!zip) return "<no archive>";
  zip_file_t* f =
      zip_fopen_index_encrypted(zip, 0, 0, password.empty() ? nullptr : password.c_str());
  std::string out;
  if (f) {
    char buf[256];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    // A negative read replaces any partial data with the error marker.
    if (n < 0) out = "<read error>";
    zip_fclose(f);
  } else {
    out = "<cannot open entry>";
  }
  // The archive was opened read-only, so it is closed with zip_discard, which writes nothing back.
  zip_discard(zip);
  return out;
}

TEST(ZipExport, ArchiveReadBackPlainAndWithPassword) {
  test::TempDir dir;
  const std::string file = dir.File("export.txt");
  std::string data;
  // 200 repeated rows make the data worth compressing, and the entry is expected to be deflated.
  for (int i = 0; i < 200; ++i) data += "\"row\"," + std::to_string(i) + "\r\n";
  test::WriteFile(file, data);
  const std::string archive = dir.File("export.Zip");
  ASSERT_EQ(ZipExportFile(file, archive), "");
  EXPECT_EQ(std::system(("unzip -tq " + archive + " > /dev/null").c_str()), 0);
  EXPECT_EQ(ReadEntry(archive, ""), data);
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(zip, nullptr);
  // The folder names are kept, without the root.
  EXPECT_EQ(std::string(zip_get_name(zip, 0, 0)), file.substr(1));
  zip_stat_t st;
  zip_stat_index(zip, 0, 0, &st);
  EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
  zip_discard(zip);

  ASSERT_EQ(ZipExportFile(file, archive, "s3cret"), "");
  EXPECT_EQ(ReadEntry(archive, "s3cret"), data);
  // A wrong or absent password must not yield the plain data.
  EXPECT_NE(ReadEntry(archive, "wrong"), data);
  EXPECT_NE(ReadEntry(archive, ""), data);
}

TEST(ZipExport, FailureKeepsTheExistingArchive) {
  test::TempDir dir;
  const std::string archive = dir.File("old.zip");
  test::WriteFile(archive, "previous archive");
  // A missing input is reported as a non-empty message, and the existing archive keeps its old
  // content.
  EXPECT_NE(ZipExportFile(dir.File("missing.txt"), archive), "");
  EXPECT_EQ(test::ReadFile(archive), "previous archive");
}

TEST(ZipExport, TheFileIsNeverItsOwnArchiveAndLinksStayLinks) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string file = dir.File("export.txt");
  test::WriteFile(file, "a,b\r\n");
  // An archive path that equals the input path is refused, and the input stays unchanged.
  EXPECT_EQ(ZipExportFile(file, file),
            "Cannot write \"" + file + "\": it is the input file \"" + file + "\"");
  EXPECT_EQ(test::ReadFile(file), "a,b\r\n");
  fs::create_directory(dir.File("real"));
  test::WriteFile(dir.File("real/old.zip"), "previous archive");
  fs::create_symlink("real/old.zip", dir.File("link.zip"));
  ASSERT_EQ(ZipExportFile(file, dir.File("link.zip")), "");
  EXPECT_TRUE(fs::is_symlink(dir.File("link.zip")));
  EXPECT_EQ(ReadEntry(dir.File("real/old.zip"), ""), "a,b\r\n");
  // Only export.txt, real and link.zip remain. The link was written through rather than replaced,
  // and no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace qz
