/*
 * Tests the crypto table window through its named widgets. The key-size and data-type radio
 * buttons set the grid's row count and what the table holds, the seed box feeds the random source,
 * and a rebuild fills the table once both choices are made. The fixture fakes the system facts,
 * including the available memory the window checks before building, and a ScriptedPrompter answers
 * questions and records messages and beeps. Results are compared with the library calls
 * BuildCryptoTable, WriteKeyTable, CrcToolLine and CryptoDemoLines, and OK writes the choices back
 * into the rule's start cell.
 */
#include "generation/forms/crypto_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "generation/crc32_calc.h"
#include "generation/crypto_demo.h"
#include "platform/byte_sink.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::Find;

// The range cell "keep" is only carried through, so OK must hand it back unchanged.
FormatDialogRequest Request(const std::string& format = "", const std::string& start = "") {
  FormatDialogRequest r;
  r.type = TSelectTypez::Crypto;
  r.rule.format = format;
  r.rule.start = start;
  r.rule.range = "keep";
  return r;
}

struct CryptoWindowTest : ::testing::Test {
  CryptoWindowTest() {
    // 8 GiB of free memory lets every table these tests build pass the size check.
    facts.memory.available_physical = std::uint64_t{8} << 30;
    // Reset so that a format set left by an earlier test does not carry over.
    ActiveFormatSet() = FormatSet{};
  }
  void Click(TCryptoForm& form, const char* name) { Find<QAbstractButton>(&form, name)->click(); }
  ScriptedPrompter prompter;
  FixedSystemFacts facts;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CryptoWindowTest, ChoicesBuildTheTableOfTheSeedAndOkWritesStart) {
  TCryptoForm form(Request(), prompter, facts);
  EXPECT_EQ(form.windowTitle(), "Ascii Cryptography Data Table");
  EXPECT_FALSE(Find<QPushButton>(&form, "btnOK")->isEnabled());
  Find<QLineEdit>(&form, "edRandSeed")->setText("4242");
  Click(form, "KeySize_0");
  // KeySize_0 means 100 rows.
  EXPECT_EQ(form.Grid().Rows(), 100);
  EXPECT_EQ(form.Table().Rows(), 0);  // no data type yet: nothing built
  // CDT_2 is the Integer data type; with both choices made, the window asks before building, and
  // the build goes ahead without a scripted answer.
  Click(form, "CDT_2");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Rebuild the Crypto data table?");
  ASSERT_EQ(form.Table().Rows(), 100);
  // The table is the one the seed gives.
  RandomSource random(4242);
  CryptoTable want;
  SilentProgress progress;
  BuildCryptoTable(random, CryptoDataType::Integer, 100, '.', want, progress);
  for (std::int64_t r : {1, 50, 100})
    for (int b : {0, 13, 255}) EXPECT_EQ(form.Table().Cell(r, b), want.Cell(r, b));
  EXPECT_TRUE(Find<QPushButton>(&form, "btnSave")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(&form, "CrcVal")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(&form, "btnDemo")->isEnabled());
  auto* grid = Find<QTableView>(&form, "SG1");
  // One column for the row number plus one for each of the 256 byte values, so header 1 is byte 0
  // and header 66 is byte 65, A.
  EXPECT_EQ(grid->model()->columnCount(), 257);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "null");
  EXPECT_EQ(grid->model()->headerData(66, Qt::Horizontal).toString(), "A");
  // Rows are numbered from 1, so model row 4 shows 5.
  EXPECT_EQ(grid->model()->index(4, 0).data().toString(), "5");

  Click(form, "btnOK");
  ASSERT_TRUE(form.Result());
  EXPECT_EQ(form.Result()->rule.format, "Crypto");
  // The start cell holds the key size choice, the data type choice and the seed, split by '|'.
  EXPECT_EQ(form.Result()->rule.start, "0|2|4242");
  EXPECT_EQ(form.Result()->rule.range, "keep");
  EXPECT_EQ(form.Result()->width, "");
}

TEST_F(CryptoWindowTest, OpeningARowSelectsItsChoicesWithoutBuilding) {
  // With the Other key size, 4, a row count field sits between the key size and the data type
  // choices.
  TCryptoForm form(Request("Crypto", "4|250|3|12345"), prompter, facts);
  EXPECT_TRUE(Find<QRadioButton>(&form, "KeySize_4")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&form, "CDT_3")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(&form, "spKeySize")->value(), 250);
  EXPECT_TRUE(Find<QSpinBox>(&form, "spKeySize")->isEnabled());
  EXPECT_EQ(form.Grid().Rows(), 250);
  EXPECT_EQ(Find<QLineEdit>(&form, "edRandSeed")->text(), "12345");
  // Opening only restores the choices, and the table waits for Rebuild.
  EXPECT_EQ(form.Table().Rows(), 0);
  EXPECT_TRUE(Find<QPushButton>(&form, "btnRebuild")->isEnabled());
  Click(form, "btnRebuild");
  EXPECT_EQ(form.Table().Rows(), 250);
  EXPECT_FALSE(Find<QPushButton>(&form, "btnRebuild")->isEnabled());

  // A seed that does not read as a whole number is never used: the default takes its place.
  TCryptoForm bad_seed(Request("Crypto", "0|2|12ab"), prompter, facts);
  // 12ab is not a whole number, so the default seed is shown and one beep is given.
  EXPECT_EQ(Find<QLineEdit>(&bad_seed, "edRandSeed")->text(), QString::number(kCryptoDefaultSeed));
  EXPECT_EQ(prompter.beeps, 1);

  // A three-field start gives data type 5 with the 100-row key size.
  TCryptoForm small(Request("Crypto", "0|5|7"), prompter, facts);
  EXPECT_TRUE(Find<QRadioButton>(&small, "KeySize_0")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&small, "CDT_5")->isChecked());
}

TEST_F(CryptoWindowTest, SeedBoxTakesDigitsOnly) {
  TCryptoForm form(Request(), prompter, facts);
  auto* seed = Find<QLineEdit>(&form, "edRandSeed");
  const QString fallback = QString::number(kCryptoDefaultSeed);
  EXPECT_EQ(seed->text(), fallback);
  seed->setFocus();
  seed->setCursorPosition(seed->text().size());
  // The letter and the backspace each beep and are not applied, while the digit is appended.
  for (auto [key, text] :
       {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Backspace, "\b"}, std::pair{Qt::Key_7, "7"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(seed, &press);
  }
  EXPECT_EQ(prompter.beeps, 2);
  EXPECT_EQ(seed->text(), fallback + "7");
  // Eleven digits are refused and the default is put back, as happens for an empty text, each with
  // a beep.
  seed->setText("99999999999");
  EXPECT_EQ(seed->text(), fallback);
  seed->setText("");
  EXPECT_EQ(seed->text(), fallback);
  EXPECT_EQ(prompter.beeps, 4);
}

TEST_F(CryptoWindowTest, SaveWritesTheKeyFileTheCommandLineWrites) {
  const std::string dir = std::filesystem::temp_directory_path() / "qz_crypto_window";
  std::filesystem::create_directories(dir);
  TCryptoForm form(Request(), prompter, facts);
  Find<QLineEdit>(&form, "edRandSeed")->setText("31337");
  Click(form, "CDT_6");
  Click(form, "KeySize_0");
  // The prompter supplies this path, and the window adds .key to it.
  prompter.inputs.push_back(dir + "/table");
  Click(form, "btnSave");
  const std::string saved = ReadAll(dir + "/table.key");
  MemorySink streamed;
  SilentProgress progress;
  // CDT_6 is Mixed; streaming the same 100 rows and seed must give the same bytes as the saved
  // file.
  ASSERT_TRUE(WriteKeyTable(streamed, 100, CryptoDataType::Mixed, 31337, '.', progress));
  EXPECT_EQ(saved, streamed.Bytes());
  std::filesystem::remove_all(dir);
}

TEST_F(CryptoWindowTest, CrcToolAddsLinesAndRefusesBadNames) {
  TCryptoForm form(Request(), prompter, facts);
  Click(form, "CDT_5");
  Click(form, "KeySize_0");
  auto* memo = Find<QPlainTextEdit>(&form, "moCRCVal");
  auto* save_as = form.findChild<QAction*>("MemoSaveAs");
  ASSERT_TRUE(save_as);
  EXPECT_FALSE(save_as->isEnabled());
  // One accepted name, then one refused, then a cancel, one for each of the three clicks.
  prompter.inputs = {std::string("L2RSTEP"), std::string("ABCDEFGHIJK"), std::nullopt};
  for (int i = 0; i < 3; ++i) Click(form, "CrcVal");
  const QStringList lines = memo->toPlainText().split('\n');
  // A header line plus the one accepted input.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "Input       CRC Value");
  EXPECT_EQ(lines[1].toStdString(), *CrcToolLine("L2RSTEP"));
  const auto warning =
      std::find_if(prompter.shown.begin(), prompter.shown.end(), [](const PromptRecord& p) {
        return p.text == "ABCDEFGHIJK is an invalid value for a CRC value";
      });
  ASSERT_NE(warning, prompter.shown.end());
  EXPECT_EQ(warning->kind, MessageKind::Warning);
  // Save As is enabled once the memo holds lines.
  EXPECT_TRUE(save_as->isEnabled());
}

TEST_F(CryptoWindowTest, DemoNeedsAHundredRows) {
  TCryptoForm form(Request(), prompter, facts);
  std::vector<std::string> shown;
  // The viewer is replaced so that the demo's lines are captured instead of shown.
  form.SetViewerRunner([&](QWidget*, const std::vector<std::string>& lines) { shown = lines; });
  Click(form, "CDT_0");
  Click(form, "KeySize_4");  // Other at first builds the grid's one row
  EXPECT_EQ(form.Table().Rows(), 1);
  // 99 rows is one short of what the demo needs.
  Find<QSpinBox>(&form, "spKeySize")->setValue(99);
  Click(form, "btnRebuild");
  Click(form, "btnDemo");
  EXPECT_EQ(prompter.LastText(), "This demo requires at least 100 rows of crypto data.");
  EXPECT_TRUE(shown.empty());
  Find<QSpinBox>(&form, "spKeySize")->setValue(100);
  Click(form, "btnRebuild");
  Click(form, "btnDemo");
  // With 100 rows the demo lines are those CryptoDemoLines makes from the table.
  EXPECT_EQ(shown, CryptoDemoLines(form.Table(), kCryptoCaption));

  // The viewer shows the given lines under its caption.
  TLVForm viewer(kDemoCaption, shown);
  EXPECT_EQ(viewer.windowTitle(), "Simple Cryptography Substitution");
  EXPECT_TRUE(
      viewer.Memo()->toPlainText().startsWith("The text\n\n\"Ascii Cryptography Data Table\""));
}

TEST_F(CryptoWindowTest, ATableThatDoesNotFitIsRefusedBeforeBuilding) {
  // 1 MiB of free memory is too little for the table that CDT_4 with KeySize_3 asks for, so the
  // check refuses it with an error.
  facts.memory.available_physical = 1 << 20;
  TCryptoForm form(Request(), prompter, facts);
  Click(form, "CDT_4");
  Click(form, "KeySize_3");
  EXPECT_EQ(form.Table().Rows(), 0);
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Error);
  EXPECT_NE(prompter.LastText().find("Choose a smaller key size."), std::string::npos);
  EXPECT_FALSE(Find<QPushButton>(&form, "btnSave")->isEnabled());

  // The largest key size: the grid takes its rows at once, and Enter in the spin box is refused
  // by the same check instead of running out of memory.
  Click(form, "KeySize_4");
  auto* spin = Find<QSpinBox>(&form, "spKeySize");
  // The grid takes the largest int as its row count without holding that many rows.
  spin->setValue(2147483647);
  EXPECT_EQ(form.Grid().Rows(), 2147483647);
  // The model shows only kShownRows of them.
  EXPECT_EQ(form.Grid().rowCount(), CryptoGridModel::kShownRows);
  prompter.shown.clear();
  // Enter runs the rebuild's size check, which refuses the table and gives its estimate.
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(form.Table().Rows(), 0);
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_NE(prompter.LastText().find("A table of 2147483647 rows needs about "), std::string::npos);
}

// Enter in the key-size box rebuilds the table with the typed size, as its hint says, and
// leaves the window open instead of pressing the default OK button.
TEST_F(CryptoWindowTest, EnterInTheKeySizeBoxRebuilds) {
  TCryptoForm form(Request(), prompter, facts);
  // Shown so that key presses reach the focused spin box and visibility can be checked.
  form.show();
  Click(form, "CDT_2");
  Click(form, "KeySize_4");
  auto* spin = Find<QSpinBox>(&form, "spKeySize");
  EXPECT_EQ(spin->statusTip(), "Press the enter key to rebuild");
  spin->setFocus();
  spin->selectAll();
  // The selected text is replaced by the typed 250.
  QTest::keyClicks(spin, "250");
  // Yes answers the rebuild question.
  prompter.answers = {Answer::Yes};
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  // No result, because Enter did not act as OK.
  EXPECT_FALSE(form.Result());
  EXPECT_EQ(form.Table().Rows(), 250);
  EXPECT_EQ(prompter.LastText(), "Rebuild the Crypto data table?");
  // After the rebuild the table matches the choices, so Rebuild is disabled again.
  EXPECT_FALSE(Find<QPushButton>(&form, "btnRebuild")->isEnabled());
}

}  // namespace
}  // namespace qz
