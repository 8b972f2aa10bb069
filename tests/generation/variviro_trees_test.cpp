/*
 * Tests the VariViroTrees pages, which are loaded from tree files by reading the per-user copy
 * first and the shipped copy otherwise. It checks the entry details worked out for a selected
 * node, the sort that moves each node with its subtree, and the Country commands that prompt
 * through a ScriptedPrompter and then save the tree. When saving fails, each command must leave
 * the tree, the file and any profile row as they were. CountryCopy gives each command test a fresh
 * temporary user folder holding kCountry. The last test checks that WriteTreeFile writes through a
 * symlink.
 */
#include "generation/variviro_trees.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The data folder comes from QUINTARA_DATA_DIR, or else "data" relative to the working directory.
std::string ShippedData() {
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  return dir ? dir : "data";
}

// Returns the first index at or after from whose caption matches, or -1 if there is none. Starting
// from a country's index finds that country's child, provided the country has one.
int IndexOf(const TreeNodes& nodes, const std::string& caption, int from = 0) {
  for (std::size_t i = static_cast<std::size_t>(from); i < nodes.size(); ++i)
    if (nodes[i].caption == caption) return static_cast<int>(i);
  return -1;
}

// Levels: 0 is the root, 1 a country, 2 a mask name, 3 its mask and 4 an optional range. Indices
// used below: 4 is Germany, 5 its Postcode, 6 the mask, 7 the range and 9 the telephone mask.
// Canada's mask at 3 has no range.
const TreeNodes kCountry = {
    {0, "Country"},   {1, "Canada"},
    {2, "Postcode"},  {3, ">L0L 0L0;1;_"},
    {1, "Germany"},   {2, "Postcode"},
    {3, "00000;0;_"}, {4, "10000,99999"},
    {2, "Telephone"}, {3, "+49 000 0000000;0;_"},
};

// A temporary per-user folder with the given Country tree; the other trees come from the
// shipped files.
struct CountryCopy {
  // dir is declared before trees, so the folder object exists before trees takes its path from it.
  test::TempDir dir;
  VariViroTrees trees{dir.File("user"), ShippedData()};
  // EXPECT is used rather than ASSERT because a constructor cannot end the test. A failure still
  // reports, and the comparisons that follow then fail.
  CountryCopy() {
    std::string error;
    std::filesystem::create_directories(dir.File("user"));
    EXPECT_TRUE(WriteTreeFile(dir.File("user/t54.dst"), kCountry, error)) << error;
    EXPECT_TRUE(trees.Load(error)) << error;
  }
  TreeNodes& Country() { return trees.Tree(VariViroPage::Country); }
  // Reads the file back from disk. A failed read gives an empty tree, so the comparison with the
  // held tree fails.
  TreeNodes Saved() {
    std::string error;
    auto nodes = ReadTreeFile(dir.File("user/t54.dst"), error);
    return nodes ? *nodes : TreeNodes{};
  }
};

TEST(VariViroTrees, EntriesOfTheShippedTreesCarryWidthsSizesAndTypes) {
  // An empty user folder path means only the shipped files are read.
  VariViroTrees trees("", ShippedData());
  std::string error;
  ASSERT_TRUE(trees.Load(error)) << error;

  const TreeNodes& people = trees.Tree(VariViroPage::People);
  VariViroEntry e = EntryOf(VariViroPage::People, people, IndexOf(people, "First Name"));
  EXPECT_EQ(e.index, 3);
  EXPECT_EQ(e.level, 1);
  EXPECT_EQ(e.field_width, 15);
  EXPECT_EQ(EntryStatusText(e), "data size of: 15");
  // The root entry reports a data size of 254.
  EXPECT_EQ(EntryStatusText(EntryOf(VariViroPage::People, people, 0)), "data size of: 254");

  const TreeNodes& business = trees.Tree(VariViroPage::Business);
  e = EntryOf(VariViroPage::Business, business, 2);
  EXPECT_EQ(e.field_width, 30);

  const TreeNodes& general = trees.Tree(VariViroPage::General);
  // This count and the indices 8 and 418 below are pinned to the shipped data files.
  ASSERT_EQ(general.size(), 447u);
  EXPECT_EQ(EntryStatusText(EntryOf(VariViroPage::General, general, 8)),
            "Default datatype is Dates");
  EXPECT_EQ(EntryOf(VariViroPage::General, general, 418).default_type, "Times");
  EXPECT_EQ(EntryStatusText(EntryOf(VariViroPage::General, general, 0)), "");

  // The Australian telephone mask with its escaped brackets and trunk 0: data size 15 (an
  // escaped digit counts twice), no range.
  const TreeNodes& country = trees.Tree(VariViroPage::Country);
  const int au = IndexOf(country, "Australia");
  // The search starts at Australia so that it finds Australia's Telephone node.
  const int tel = IndexOf(country, "Telephone", au);
  e = EntryOf(VariViroPage::Country, country, tel);
  EXPECT_EQ(e.mask_name, "Telephone");
  EXPECT_EQ(e.mask, "\\(\\00\\) 0000 0000;0;_");
  EXPECT_EQ(e.range, "");
  EXPECT_EQ(EntryStatusText(e), "data size of: 15");
  // A mask node names its parent and takes its own range child.
  const int post = IndexOf(country, "0000;0;_", au);
  e = EntryOf(VariViroPage::Country, country, post);
  EXPECT_EQ(e.level, 3);
  EXPECT_EQ(e.mask_name, "Postcode");
  EXPECT_EQ(e.range, "2000,7999");
  EXPECT_EQ(e.mask_size, 4);
  // A country node reports no status text.
  EXPECT_EQ(EntryStatusText(EntryOf(VariViroPage::Country, country, au)), "");
}

TEST(VariViroTrees, ThePerUserCopyIsReadFirstAndAMissingFileStopsTheLoad) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("user"));
  std::string error;
  ASSERT_TRUE(WriteTreeFile(dir.File("user/t51.dst"), {{0, "Business"}, {1, "Renamed"}}, error));
  VariViroTrees trees(dir.File("user"), ShippedData());
  ASSERT_TRUE(trees.Load(error)) << error;
  EXPECT_EQ(trees.Tree(VariViroPage::Business)[1].caption, "Renamed");
  EXPECT_GT(trees.Tree(VariViroPage::People).size(), 30u);

  // The user copy supplies t51, and the shipped folder is missing, so the load stops at t52.dst
  // and the error names that file.
  VariViroTrees missing(dir.File("user"), dir.File("nowhere"));
  EXPECT_FALSE(missing.Load(error));
  EXPECT_NE(error.find("t52.dst"), std::string::npos);
}

// Children are ordered within each parent, and every node moves with its subtree, as "A" does when
// it moves ahead of "z" along with m2 and r2. The root stays first.
TEST(VariViroTrees, SortKeepsSubtreesWithTheirNodes) {
  TreeNodes nodes = {{0, "Country"}, {1, "b"},  {2, "z"},  {3, "m1"},
                     {2, "A"},       {3, "m2"}, {4, "r2"}, {1, "Aa"}};
  SortTree(nodes);
  const TreeNodes sorted = {{0, "Country"}, {1, "Aa"}, {1, "b"}, {2, "A"},
                            {3, "m2"},      {4, "r2"}, {2, "z"}, {3, "m1"}};
  EXPECT_EQ(nodes, sorted);
}

TEST(CountryCommands, InsertCountryAddsTheDefaultMaskSortedAndSaved) {
  CountryCopy copy;
  ScriptedPrompter prompter;
  prompter.inputs = {std::string("Belgium")};
  // Belgium sorts ahead of Canada and lands at index 1 with a Default mask name and mask
  // "000;0;_". The returned index points at the new country.
  std::optional<int> at = InsertCountry(copy.trees, prompter);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, 1);
  const TreeNodes expected_head = {
      {0, "Country"}, {1, "Belgium"}, {2, "Default"}, {3, "000;0;_"}, {1, "Canada"}};
  EXPECT_EQ(TreeNodes(copy.Country().begin(), copy.Country().begin() + 5), expected_head);
  EXPECT_EQ(copy.Saved(), copy.Country());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "New Country");
  EXPECT_EQ(prompter.shown[0].text, "Caption?");

  // An empty caption cancels, and the size stays at kCountry plus the three nodes added above.
  prompter.inputs = {std::string()};
  EXPECT_FALSE(InsertCountry(copy.trees, prompter));
  EXPECT_EQ(copy.Country().size(), kCountry.size() + 3);
}

TEST(CountryCommands, DeleteRefusesCountriesAndTakesChildrenAlong) {
  CountryCopy copy;
  ScriptedPrompter prompter;
  // Index 4 is Germany, a country node, and index 0 is the root; both are refused.
  EXPECT_FALSE(DeleteCountryNode(copy.trees, 4, prompter));
  EXPECT_EQ(prompter.LastText(), "Can't delete Country item");
  EXPECT_FALSE(DeleteCountryNode(copy.trees, 0, prompter));

  // The first answer, No, cancels. The second, Yes, deletes Germany's Postcode at 5 together with
  // its mask and range.
  prompter.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(DeleteCountryNode(copy.trees, 5, prompter));
  EXPECT_EQ(prompter.LastText(), "Delete this item and any child items?");
  EXPECT_TRUE(DeleteCountryNode(copy.trees, 5, prompter));
  const TreeNodes expected = {
      {0, "Country"}, {1, "Canada"},    {2, "Postcode"},           {3, ">L0L 0L0;1;_"},
      {1, "Germany"}, {2, "Telephone"}, {3, "+49 000 0000000;0;_"}};
  EXPECT_EQ(copy.Country(), expected);
  EXPECT_EQ(copy.Saved(), expected);
}

// A command whose save fails leaves the tree held, the file and the profile as they were: a
// later save must not write a change the user was told had failed.
TEST(CountryCommands, AFailedSaveUndoesTheCommand) {
  auto dialog = [](const MaskDialogRequest&) {
    return std::optional(MaskDialogResult{"PLZ", "D-00000;0;_", "20000,29999"});
  };
  struct Case {
    const char* what;
    std::function<bool(VariViroTrees&, ScriptedPrompter&, DataProfile&)> run;
  };
  const Case cases[] = {
      {"insert",
       [](VariViroTrees& t, ScriptedPrompter& p, DataProfile&) {
         p.inputs = {std::string("Belgium")};
         return InsertCountry(t, p).has_value();
       }},
      {"delete", [](VariViroTrees& t, ScriptedPrompter& p,
                    DataProfile&) { return DeleteCountryNode(t, 5, p); }},
      {"edit", [&](VariViroTrees& t, ScriptedPrompter& p,
                   DataProfile& profile) { return EditCountryMask(t, 6, dialog, p, profile); }},
      {"new",
       [&](VariViroTrees& t, ScriptedPrompter& p, DataProfile&) {
         p.inputs = {std::string("Zip")};
         return NewCountryMask(t, 6, dialog, p).has_value();
       }},
  };
  for (const Case& c : cases) {
    CountryCopy copy;
    // The user folder turns into a file: nothing can be written there.
    std::filesystem::remove_all(copy.dir.File("user"));
    test::WriteFile(copy.dir.File("user"), "not a folder");
    DataProfile profile;
    // The row holds Germany's postcode mask, so an edit that saved would have changed it.
    const int row = profile.AddRow();
    profile.SetCell(Col::Type, row, "Masks");
    profile.SetCell(Col::Format, row, "00000;0;_");
    ScriptedPrompter prompter;
    EXPECT_FALSE(c.run(copy.trees, prompter, profile)) << c.what;
    EXPECT_EQ(prompter.LastText(), "Error saving tree data to file") << c.what;
    // The tree, the profile row and the blocking file must all be as they were.
    EXPECT_EQ(copy.Country(), kCountry) << c.what;
    EXPECT_EQ(profile.Text(Col::Format, row), "00000;0;_") << c.what;
    EXPECT_EQ(test::ReadFile(copy.dir.File("user")), "not a folder") << c.what;
  }
}

TEST(CountryCommands, EditAndNewWorkOnMaskNamesAndMasksOnly) {
  struct Case {
    int index;
    const char* refusal;
  };
  // Index 0 is the root, 1 is Canada and 7 is a range node. No dialog may open for any of them.
  for (Case c : {Case{0, "Can't edit parent items"}, Case{1, "Can't edit parent items"},
                 Case{7, "Select the parent item first!"}}) {
    CountryCopy copy;
    ScriptedPrompter prompter;
    DataProfile profile;
    auto never = [](const MaskDialogRequest&) -> std::optional<MaskDialogResult> {
      ADD_FAILURE() << "no dialog expected";
      return std::nullopt;
    };
    EXPECT_FALSE(EditCountryMask(copy.trees, c.index, never, prompter, profile));
    EXPECT_EQ(prompter.LastText(), c.refusal);
    EXPECT_FALSE(NewCountryMask(copy.trees, c.index, never, prompter));
    EXPECT_EQ(prompter.LastText(), c.refusal);
  }
}

TEST(CountryCommands, EditOverwritesTheEntryAndEveryProfileRowHoldingTheOldMask) {
  CountryCopy copy;
  DataProfile profile;
  // Rows 1 and 3 hold the old mask and row 2 holds the telephone mask, which must stay as it is.
  for (const char* format : {"00000;0;_", "+49 000 0000000;0;_", "00000;0;_"}) {
    const int r = profile.AddRow();
    profile.SetCell(Col::Type, r, "Masks");
    profile.SetCell(Col::Format, r, format);
    profile.SetCell(Col::Range, r, "10000,99999");
  }
  MaskDialogRequest seen;
  auto dialog = [&](const MaskDialogRequest& request) {
    seen = request;
    return std::optional(MaskDialogResult{"PLZ", "D-00000;0;_", "20000,29999"});
  };
  ScriptedPrompter prompter;
  // The first answer, No, declines the overwrite and leaves the tree unchanged. The second call,
  // answered Yes, overwrites.
  prompter.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(EditCountryMask(copy.trees, 6, dialog, prompter, profile));
  EXPECT_EQ(copy.Country(), kCountry);
  ASSERT_TRUE(EditCountryMask(copy.trees, 6, dialog, prompter, profile));
  // The request is prefilled with node 6's name, mask and range.
  EXPECT_EQ(seen.title, "Edit Mask Format.");
  EXPECT_EQ(seen.name, "Postcode");
  EXPECT_EQ(seen.mask, "00000;0;_");
  EXPECT_EQ(seen.range, "10000,99999");
  EXPECT_EQ(prompter.LastText(), "Overwrite existing data mask?, are you sure");
  const TreeNodes germany = {{1, "Germany"},     {2, "PLZ"},       {3, "D-00000;0;_"},
                             {4, "20000,29999"}, {2, "Telephone"}, {3, "+49 000 0000000;0;_"}};
  EXPECT_EQ(TreeNodes(copy.Country().begin() + 4, copy.Country().end()), germany);
  EXPECT_EQ(copy.Saved(), copy.Country());
  for (int r : {1, 3}) {
    EXPECT_EQ(profile.Text(Col::Format, r), "D-00000;0;_");
    EXPECT_EQ(profile.Text(Col::Range, r), "20000,29999");
  }
  EXPECT_EQ(profile.Text(Col::Format, 2), "+49 000 0000000;0;_");

  // Clearing the range removes the range node.
  prompter.answers = {Answer::Yes};
  ASSERT_TRUE(EditCountryMask(
      copy.trees, 6,
      [](const MaskDialogRequest&) {
        return std::optional(MaskDialogResult{"PLZ", "D-00000;0;_", ""});
      },
      prompter, profile));
  EXPECT_EQ(copy.Country().size(), kCountry.size() - 1);
}

TEST(CountryCommands, NewOrModifyAddsANamedMaskUnderTheSelectionsCountry) {
  CountryCopy copy;
  ScriptedPrompter prompter;
  auto dialog = [](const MaskDialogRequest& request) {
    EXPECT_EQ(request.title, "Borrow (based on) Mask format.");
    return std::optional(MaskDialogResult{request.name, "00000-0000;0;_", "1,9"});
  };
  prompter.answers = {Answer::Yes};
  prompter.inputs = {std::string("Mobile")};
  // Index 9 is Germany's telephone mask. The prompt asks to create a category (Yes) and then for
  // its name, and Mobile sorts first under Germany at index 5.
  std::optional<int> at = NewCountryMask(copy.trees, 9, dialog, prompter);
  ASSERT_TRUE(at);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, "A new category is required, create now?");
  EXPECT_EQ(prompter.shown[1].caption, "New Category");
  const TreeNodes germany = {{1, "Germany"},     {2, "Mobile"},    {3, "00000-0000;0;_"},
                             {4, "1,9"},         {2, "Postcode"},  {3, "00000;0;_"},
                             {4, "10000,99999"}, {2, "Telephone"}, {3, "+49 000 0000000;0;_"}};
  EXPECT_EQ(TreeNodes(copy.Country().begin() + 4, copy.Country().end()), germany);
  EXPECT_EQ(*at, 5);
  EXPECT_EQ(copy.Saved(), copy.Country());
}

TEST(CountryCommands, RenameSavesTheTreeAndKeepsTheCountryTreeSorted) {
  CountryCopy copy;
  ScriptedPrompter prompter;
  // After the rename the sort moves Zambia's subtree past Germany's six nodes, so Germany sits at
  // 1 and Zambia at 7. An empty name is refused.
  ASSERT_TRUE(RenameNode(copy.trees, VariViroPage::Country, 1, "Zambia", prompter));
  EXPECT_EQ(copy.Country()[1].caption, "Germany");
  EXPECT_EQ(copy.Country()[7].caption, "Zambia");
  EXPECT_EQ(copy.Saved(), copy.Country());
  EXPECT_FALSE(RenameNode(copy.trees, VariViroPage::Country, 1, "", prompter));

  // A page whose per-user folder cannot be made says so.
  VariViroTrees bad(copy.dir.File("user/t54.dst/inside"), ShippedData());
  std::string error;
  ASSERT_TRUE(bad.Load(error));
  EXPECT_FALSE(RenameNode(bad, VariViroPage::People, 3, "Given Name", prompter));
  EXPECT_EQ(prompter.LastText(), "Error saving tree data to file");
}

TEST(CountryCommands, AMaskChangedFromAProfileRowUpdatesTheEntryItsIdNames) {
  CountryCopy copy;
  // The row's Id names the mask name node (5) or the mask node (6) it was dropped from.
  EXPECT_TRUE(UpdateCountryEntry(copy.trees, "G5", "00000;0;_", "00000;0;_", "20000,29999"));
  EXPECT_EQ(copy.Country()[7].caption, "20000,29999");
  EXPECT_EQ(copy.Saved(), copy.Country());
  // The mask changes and the empty range removes the range node, so index 7 becomes Telephone.
  EXPECT_TRUE(UpdateCountryEntry(copy.trees, "OG6", "00000;0;_", "00000-0;0;_", ""));
  EXPECT_EQ(copy.Country()[6].caption, "00000-0;0;_");
  EXPECT_EQ(copy.Country()[7].caption, "Telephone");
  // Canada's Postcode (2) does not hold that mask; no Id, another page's Id or no mask node:
  // nothing changes.
  const TreeNodes before = copy.Country();
  for (const char* id : {"G2", "", "B5", "G1", "G0", "G99", "P5"})
    EXPECT_FALSE(UpdateCountryEntry(copy.trees, id, "00000-0;0;_", "0", "")) << id;
  EXPECT_EQ(copy.Country(), before);
}

TEST(VariViroTrees, ASavedTreeFileReplacesOnlyItselfAndKeepsItsLink) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir.File("user"));
  fs::create_directories(dir.File("kept"));
  test::WriteFile(dir.File("user/t51.dst.saving"), "the user's own file");
  test::WriteFile(dir.File("kept/t51.dst"), "the previous tree");
  fs::create_symlink(dir.File("kept/t51.dst"), dir.File("user/t51.dst"));
  std::string error;
  ASSERT_TRUE(WriteTreeFile(dir.File("user/t51.dst"), {{0, "Business"}, {1, "Kept"}}, error))
      << error;
  // The write goes through the link into its target, and the link stays a link. The ".saving" file
  // beside it is left alone. Each caption is written on its own line, with one tab per level and
  // CRLF line endings.
  EXPECT_TRUE(fs::is_symlink(dir.File("user/t51.dst")));
  EXPECT_EQ(test::ReadFile(dir.File("kept/t51.dst")), "Business\r\n\tKept\r\n");
  EXPECT_EQ(test::ReadFile(dir.File("user/t51.dst.saving")), "the user's own file");
  EXPECT_FALSE(WriteTreeFile(dir.File("kept"), {{0, "Business"}}, error));
  // Writing to a folder fails, and the error quotes the path and the system's reason.
  EXPECT_EQ(error, "Cannot write \"" + dir.File("kept") + "\": Is a directory");
}

}  // namespace
}  // namespace qz
