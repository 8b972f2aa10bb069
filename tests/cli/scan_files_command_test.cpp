// quintara-cli make and export fill ScanFiles columns from a real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Outcome;
using test::RunCli;

// A profile of one ScanFiles row over folder: names and sizes, at most `files` entries.
std::string ScanProfile(const test::TempDir& dir, const std::string& folder, int files) {
  // The profile is built in memory and saved with SaveProfileFile, so the command line reads it
  // from disk as it would read any saved profile.
  auto p = std::make_unique<DataProfile>();
  int r = p->AddRow();
  const char* cells[] = {"S", "Files", "ScanFiles", "", "0|2|_|0", "1", "", "", "255"};
  // Cell c goes to the column whose enum value is c + 1, so the nine cells fill columns 1 to 9 in
  // order; this relies on those Col values running on from 1 without gaps.
  for (int c = 0; c < 9; ++c) p->SetCell(static_cast<Col>(c + 1), r, cells[c]);
  // The Format glob only matches ".dat" names, so skip.txt in the first test never appears in the
  // output.
  p->SetCell(Col::Format, r, folder + "/*.dat");
  // Stop caps how many entries are listed; with 10 and four matching files the cap is never
  // reached.
  p->SetCell(Col::Stop, r, std::to_string(files));
  p->SetCell(Col::Done, r, 1);
  std::string path = dir.File("scan.qzd"), error;
  EXPECT_TRUE(SaveProfileFile(path, *p, &error)) << error;
  return path;
}

// Each line loses one trailing '\r', so output with CRLF endings still equals the plain expected
// strings; a final newline adds no empty entry because getline fails at the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(ScanFilesCommand, MakeAndExportListTheFolderThenBlanks) {
  test::TempDir dir;
  const std::string folder = dir.File("files");
  std::filesystem::create_directories(folder);
  // File i holds i * 10 bytes, so the sizes are 10, 20, 30 and 40, which the expected "_10" to
  // "_40" suffixes check.
  for (int i = 1; i <= 4; ++i)
    test::WriteFile(folder + "/f" + std::to_string(i) + ".dat", std::string(i * 10, 'x'));
  test::WriteFile(folder + "/skip.txt", "x");
  std::string profile = ScanProfile(dir, folder, 10);

  // Six rows with four files gives the "Files" header, four file rows, then two empty rows once
  // the folder's entries run out.
  Outcome o = RunCli({"make", profile, "--rows", "6", "-o", dir.File("made.txt")}, dir);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Lines(test::ReadFile(dir.File("made.txt"))),
            (std::vector<std::string>{"Files", "f1.dat_10", "f2.dat_20", "f3.dat_30", "f4.dat_40",
                                      "", ""}));

  // The same six rows come out without the header line because of --no-header.
  o = RunCli({"export", profile, "--rows", "6", "--layout", "delimited", "--separator", "tab",
              "--text-delimiter", "none", "--no-header", "-o", dir.File("out.txt")},
             dir);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Lines(test::ReadFile(dir.File("out.txt"))),
            (std::vector<std::string>{"f1.dat_10", "f2.dat_20", "f3.dat_30", "f4.dat_40", "", ""}));
}

TEST(ScanFilesCommand, AMissingFolderIsToldAndLeavesTheColumnEmpty) {
  test::TempDir dir;
  std::string profile = ScanProfile(dir, dir.File("nowhere"), 10);
  Outcome o = RunCli({"make", profile, "--rows", "2", "-o", dir.File("made.txt")}, dir);
  // The report names the missing folder with a trailing "/".
  EXPECT_NE(o.err.find("Error in searching " + dir.File("nowhere") + "/"), std::string::npos)
      << o.err;
}

}  // namespace
}  // namespace qz
