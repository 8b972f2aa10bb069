// The export wizard driven as a user would: every layout, a stopped run, the CRC, the gap
// check and the reserved characters.
#include "export/forms/direct_io.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "export/file_crc32.h"
#include "platform/error_log.h"
#include "platform/forms/progress_window.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/cell_typing.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Sends the press and release straight to the widget, so the key is handled at once without
// needing focus or a running event loop.
void TypeKey(QWidget* w, int key, const char* text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

class DirectIOTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so profile and prompter exist before wizard takes
  // them. Id counts up from 1 and Answer cycles Yes, No; the expected outputs below rely on both.
  DirectIOTest() : wizard(profile, prompter) {
    AddRow("Id", "Integers", "Integer", "Sequ0", "1", "1000", "LH", "6");
    AddRow("Answer", "Logical", "Yes,No", "Sequ", "", "", "LH", "3");
    // The wizard gets a zero start delay and is shown, so that the visibility checks on its
    // buttons hold.
    wizard.SetStartDelay(0);
    wizard.show();
  }
  void AddRow(const char* name, const char* type, const char* format, const char* range,
              const char* start, const char* stop, const char* order, const char* width) {
    int r = profile.AddRow();
    profile.SetCell(Col::Name, r, name);
    profile.SetCell(Col::Type, r, type);
    profile.SetCell(Col::Format, r, format);
    profile.SetCell(Col::Range, r, range);
    profile.SetCell(Col::Start, r, start);
    profile.SetCell(Col::Stop, r, stop);
    profile.SetCell(Col::Order, r, order);
    profile.SetCell(Col::Width, r, width);
    profile.SetCell(Col::Done, r, 1);
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    // A missing widget is reported by its name, but the caller still gets nullptr.
    T* w = wizard.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
  // Page 5: choose the file and the row count, press O&K and wait for the run.
  bool Finish(const std::string& file, int rows) {
    Click("Next");
    EXPECT_EQ(wizard.CurrentPage(), TDirectIO::kFilePage);
    prompter.inputs.push_back(file);
    Click("FileButton");
    Find<QSpinBox>("RowCount")->setValue(rows);
    EXPECT_TRUE(Find<QPushButton>("Ok")->isEnabled());
    bool done = false, written = false;
    QObject::connect(&wizard, &TDirectIO::RunFinished, [&](bool w) {
      done = true;
      written = w;
    });
    Click("Ok");
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(done);
    Shot(file);
    return written;
  }
  void Shot(const std::string& file) {
    // Screenshots are saved only when QZ_SHOTS names a folder, each as the file's name plus
    // ".png".
    QByteArray dir = qgetenv("QZ_SHOTS");
    if (dir.isEmpty()) return;
    wizard.grab().save(QString(dir) + "/" +
                       QString::fromStdString(std::filesystem::path(file).filename().string()) +
                       ".png");
  }
  std::vector<std::string> Lines(const std::string& file) {
    std::string bytes = test::ReadFile(file);
    std::vector<std::string> lines;
    // Splits at CRLF only, and text after the last CRLF is dropped, so "a\r\nb" gives just "a".
    for (std::size_t p = 0, e; (e = bytes.find("\r\n", p)) != std::string::npos; p = e + 2)
      lines.push_back(bytes.substr(p, e - p));
    return lines;
  }

  DataProfile profile;
  ScriptedPrompter prompter;
  TDirectIO wizard;
  test::TempDir dir;
};

// Next stays disabled until a variant, a separator and a text delimiter are all chosen. In the
// output, numbers come out bare, Logical words come out quoted, and Answer alternates Yes, No.
TEST_F(DirectIOTest, ExportsEveryLayout) {
  Shot("page_type");
  // Delimited with semicolon and single quotes.
  Click("TypeDelimited");
  EXPECT_EQ(wizard.CurrentPage(), TDirectIO::kDelimPage);
  EXPECT_FALSE(Find<QPushButton>("Next")->isEnabled());
  Click("VariantDelimited");
  Click("SepSemicolon");
  EXPECT_FALSE(Find<QPushButton>("Next")->isEnabled());
  Click("DelimSingle");
  Shot("page_delimited");
  ASSERT_TRUE(Finish(dir.File("d.txt"), 3));
  EXPECT_EQ(Lines(dir.File("d.txt")),
            (std::vector<std::string>{"'Id';'Answer'", "1;'Yes'", "2;'No'", "3;'Yes'"}));
  // After a finished run, Crc is enabled and Close replaces Ok.
  EXPECT_TRUE(Find<QPushButton>("Crc")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("Close")->isVisible());
  EXPECT_FALSE(Find<QPushButton>("Ok")->isVisible());
  Click("Crc");
  EXPECT_EQ(prompter.LastText(), "CRC Value is");
  EXPECT_EQ(prompter.shown.back().caption, dir.File("d.txt"));
  // FileCrc32 on the written file must not report a failure.
  EXPECT_FALSE(IsCrcFailure(FileCrc32(dir.File("d.txt"))));

  // CSV Only.
  Click("Restart");
  EXPECT_EQ(wizard.CurrentPage(), TDirectIO::kTypePage);
  Click("TypeDelimited");
  Click("VariantCsvOnly");
  EXPECT_FALSE(Find<QPushButton>("Next")->isEnabled());
  Find<QCheckBox>("CsvOnly")->setChecked(true);
  // Ticking CsvOnly turns its quote box on as well.
  EXPECT_TRUE(Find<QCheckBox>("CsvOnlyQuote")->isChecked());
  ASSERT_TRUE(Finish(dir.File("c.csv"), 2));
  EXPECT_EQ(Lines(dir.File("c.csv")),
            (std::vector<std::string>{"\"Id\",\"Answer\"", "1,\"Yes\"", "2,\"No\""}));

  // Fixed width, right-aligned.
  Click("Restart");
  Click("TypeFixed");
  Click("AlignRight");
  Shot("page_fixed");
  ASSERT_TRUE(Finish(dir.File("f.txt"), 2));
  // Right-aligned to widths 6 and 3: "     1" is six characters and " No" is three.
  EXPECT_EQ(Lines(dir.File("f.txt")), (std::vector<std::string>{"     1Yes", "     2 No"}));

  // SQL with a command every 5 rows.
  Click("Restart");
  Click("TypeSql");
  Find<QLineEdit>("TableName")->setText("Answers");
  Click("FieldQuoteDouble");
  EXPECT_FALSE(Find<QPushButton>("Next")->isEnabled());
  Click("ValueQuoteSingle");
  Find<QLineEdit>("Terminator")->setText(";");
  Find<QCheckBox>("SqlCommand")->setChecked(true);
  Find<QSpinBox>("CommandEvery")->setValue(5);
  Shot("page_sql");
  ASSERT_TRUE(Finish(dir.File("s.sql"), 5));
  auto sql = Lines(dir.File("s.sql"));
  // Five rows with a command every 5 rows give 11 lines. The first is the INSERT header with
  // double-quoted names, and the last is "GO;".
  ASSERT_EQ(sql.size(), 11u);
  EXPECT_EQ(sql[0], "INSERT INTO \"Answers\" (\"Id\",\"Answer\")");
  EXPECT_EQ(sql[1], "VALUES(1,'Yes');");  // a Logical word SQL would read as a name is text
  EXPECT_EQ(sql[10], "GO;");

  // XML, names stripped.
  Click("Restart");
  Click("TypeXml");
  Click("XmlStrip");
  Find<QCheckBox>("XmlRange")->setChecked(false);
  // Unticking XmlWidth is refused: the box ticks itself again and the prompter counts a beep.
  Find<QCheckBox>("XmlWidth")->setChecked(false);  // refused: ticked again with a beep
  EXPECT_TRUE(Find<QCheckBox>("XmlWidth")->isChecked());
  EXPECT_GE(prompter.beeps, 1);
  Shot("page_xml");
  ASSERT_TRUE(Finish(dir.File("x.xml"), 2));
  auto xml = Lines(dir.File("x.xml"));
  // xml[19] is the first record, with both values as attributes. xml[13] must not mention
  // AttributeRange, since XmlRange was cleared.
  EXPECT_EQ(xml[19], "   <RECORD Id=\"1\" Answer=\"Yes\"/>");
  EXPECT_EQ(xml.back(), "</DATAPACKET>");
  EXPECT_EQ(xml[13].find("AttributeRange"), std::string::npos);
}

// JSON Lines has no options page; a .gz name compresses the file.
TEST_F(DirectIOTest, JsonLinesGoesStraightToTheFileAndCompressesByName) {
  // JSON Lines skips any options page, and Back from the file page returns to the type page.
  Click("TypeJsonl");
  EXPECT_EQ(wizard.CurrentPage(), TDirectIO::kFilePage);
  Click("Back");
  EXPECT_EQ(wizard.CurrentPage(), TDirectIO::kTypePage);
  Click("TypeJsonl");
  ASSERT_TRUE(Finish(dir.File("j.jsonl.gz"), 3));
  std::string plain;
  // Needs gzip on the PATH; if popen fails, plain stays empty and the comparison below fails.
  if (std::FILE* pipe = ::popen(("gzip -dc " + dir.File("j.jsonl.gz")).c_str(), "r")) {
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) plain.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0);
  }
  EXPECT_EQ(plain,
            "{\"Id\":1,\"Answer\":\"Yes\"}\n{\"Id\":2,\"Answer\":\"No\"}\n"
            "{\"Id\":3,\"Answer\":\"Yes\"}\n");
}

// The profile's own file chosen as the target: refused, the profile file as it was.
TEST_F(DirectIOTest, TheProfilesFileIsNeverTheTarget) {
  const std::string profile_file = dir.File("p.qzd");
  test::WriteFile(profile_file, "the profile's bytes");
  // Registers the profile file as an input, so choosing it as the target makes Finish return false
  // and leaves its bytes unchanged.
  wizard.SetInputFiles({profile_file});
  Click("TypeFixed");
  Click("AlignRight");
  EXPECT_FALSE(Finish(profile_file, 2));
  EXPECT_EQ(test::ReadFile(profile_file), "the profile's bytes");
  bool told = false;
  for (const auto& shown : prompter.shown)
    told = told || shown.text.find("it is the input file") != std::string::npos;
  EXPECT_TRUE(told) << (prompter.shown.empty() ? "" : prompter.shown.back().text);
}

TEST_F(DirectIOTest, StoppingMidwayKeepsTheRowsWritten) {
  Click("TypeDelimited");
  Click("VariantCsvSelect");
  // Uses "~" as the separator; the quote box must be enabled for this variant before it is ticked.
  Find<QLineEdit>("CsvChar")->setText("~");
  ASSERT_TRUE(Find<QCheckBox>("CsvSelectQuote")->isEnabled());
  Find<QCheckBox>("CsvSelectQuote")->setChecked(true);
  // Cancel in the progress window once the run is under way; the stop question gets Yes.
  QTimer::singleShot(300, [this] {
    auto* p = wizard.findChild<TProF*>("TProF");
    ASSERT_NE(p, nullptr);
    p->findChild<QPushButton*>("Cancel")->click();
  });
  // Clears the shared error log so that the equality below sees only this run's lines.
  TheErrorLog().Clear();
  EXPECT_FALSE(Finish(dir.File("stop.csv"), 2000000000));
  auto lines = Lines(dir.File("stop.csv"));
  ASSERT_GT(lines.size(), 1u);
  // One box after the stop question, saying how many rows the file kept; the log says so too.
  const std::string kept = "An error has occurred,\r\nVK has stopped creating data (" +
                           std::to_string(lines.size() - 1) + " rows kept in " +
                           dir.File("stop.csv") + ")";
  std::vector<std::string> texts;
  for (const auto& s : prompter.shown) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Stop Quintara?", kept}));
  EXPECT_EQ(TheErrorLog().Lines(), std::vector<std::string>{kept});
  EXPECT_EQ(lines[0], "\"Id\"~\"Answer\"");
  EXPECT_EQ(lines[1], "1~\"Yes\"");
  // A stopped run leaves Crc disabled.
  EXPECT_FALSE(Find<QPushButton>("Crc")->isEnabled());
}

// The table is unlocked for editing, and Answer's Start is set to 9, leaving a gap after Id's
// width of 6. Ok then shows the gap message and no file is created. No run starts, so Finish is
// not used and one processEvents is enough.
TEST_F(DirectIOTest, GapInTheFixedTableStopsTheExport) {
  Click("TypeFixed");
  Click("AlignLeft");
  Click("LockButton");
  EXPECT_EQ(Find<QPushButton>("LockButton")->text(), "UnLocked");
  Find<QTableWidget>("FixedTable")->item(1, 1)->setText("9");
  Click("Next");
  prompter.inputs.push_back(dir.File("gap.txt"));
  Click("FileButton");
  Find<QSpinBox>("RowCount")->setValue(3);
  Click("Ok");
  QApplication::processEvents();
  EXPECT_EQ(prompter.LastText(), "There is a gap between Id and Answer");
  EXPECT_FALSE(std::filesystem::exists(dir.File("gap.txt")));
}

// The fixed-width table's Start and Width cells take whole numbers only, as in the build
// window's text export.
TEST_F(DirectIOTest, FixedTableCellsTakeWholeNumbersOnly) {
  Click("TypeFixed");
  auto* table = Find<QTableWidget>("FixedTable");
  ASSERT_EQ(table->rowCount(), 2);
  // Columns 1 and 2 are Start and Width. Each case resets the cell to "4" first, so a refused
  // entry shows "4": letters and 70000 are refused, while 12 is kept.
  for (int column : {1, 2}) {
    for (const auto& [typed, kept] :
         {std::pair{"abc", "4"}, std::pair{"70000", "4"}, std::pair{"12", "12"}}) {
      table->item(1, column)->setText("4");
      EXPECT_EQ(test::TypeIntoCell(table, 1, column, typed), kept) << column << " " << typed;
    }
  }
}

// A text delimiter of None lets any separator choice do, but a choice must be made.
TEST_F(DirectIOTest, NoneAsTextDelimiterStillNeedsASeparatorChoice) {
  Click("TypeDelimited");
  Click("VariantDelimited");
  Click("DelimNone");
  // With DelimNone chosen but no separator yet, Next stays disabled; SepNone then completes the
  // page.
  EXPECT_FALSE(Find<QPushButton>("Next")->isEnabled());
  Click("SepNone");
  EXPECT_TRUE(Find<QPushButton>("Next")->isEnabled());
}

TEST_F(DirectIOTest, OtherBoxesRefuseReservedCharacters) {
  Click("TypeDelimited");
  Click("VariantDelimited");
  Click("SepOther");
  auto* other = Find<QLineEdit>("OtherSeparator");
  // A comma is reserved, so it is refused with a message and the box stays empty. "|" is accepted,
  // and with a text delimiter of None the page is then complete.
  TypeKey(other, Qt::Key_Comma, ",");
  EXPECT_EQ(prompter.LastText(), "Can't use reserved character");
  EXPECT_TRUE(other->text().isEmpty());
  TypeKey(other, Qt::Key_Bar, "|");
  EXPECT_EQ(other->text(), "|");
  Click("DelimNone");
  EXPECT_TRUE(Find<QPushButton>("Next")->isEnabled());
}

TEST_F(DirectIOTest, AutomationWritesTheDataFileHeader) {
  wizard.SetAutomation(dir.File("auto.qzs"));
  // In automation mode the header tick box is disabled.
  EXPECT_FALSE(Find<QCheckBox>("DelimHeader")->isEnabled());
  Find<QSpinBox>("RowCount")->setValue(2);
  Click("Next");
  bool done = false;
  QObject::connect(&wizard, &TDirectIO::RunFinished, [&](bool) { done = true; });
  Click("Ok");
  // Waits at most 200 slices of 20 ms for RunFinished, rather than Finish's minute.
  for (int i = 0; i < 200 && !done; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  auto lines = Lines(dir.File("auto.qzs"));
  // Five lines: the warning, two header lines and the two data rows.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Warning, modifying this data may cause unpredictable errors!");
  EXPECT_EQ(lines[1], "SVK2AHIntegers\tLogical@16EVK2AH");
  EXPECT_EQ(lines[2], "AsTypeVK2@0\t0");
  EXPECT_EQ(lines[3], "1\tYes");
}

}  // namespace
}  // namespace qz
