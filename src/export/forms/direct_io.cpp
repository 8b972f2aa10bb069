/*
 * Runs a paged export wizard: the type page picks a layout, each type leads to its own option page
 * at index type id + 1, or for JSON Lines straight to the file page, which takes the target file
 * and row count. UpdateButtons gates Next and OK on PageComplete, a chosen file and a positive
 * count. Settings turns the widgets into an ExportSettings; OK checks fixed-width gaps, then Run
 * starts on a timer, writes through ExportToFile with a progress window and swaps the wizard
 * buttons for Close. Restart returns every widget to its start state, and SetAutomation fixes a
 * tab-separated setup.
 */
#include "export/forms/direct_io.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "app/completion_sound.h"
#include "app/text_pipe.h"
#include "export/export_report.h"
#include "export/export_session.h"
#include "export/export_writer.h"
#include "export/file_crc32.h"
#include "export/forms/view_file.h"
#include "export/xml_export.h"
#include "generation/run_seed.h"
#include "platform/error_log.h"
#include "platform/forms/progress_window.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "platform/run_result.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "settings/settings.h"

namespace qz {

namespace {

// Indexed by the type button id 0..4 for the file page's title, so the order must follow those
// ids.
const char* const kTypeTitles[] = {"Delimited & (CSV file)", "Fixed Width", "SQL", "XML",
                                   "JSON Lines"};
// JSON Lines has no options: its choice leads straight to the file page.
constexpr int kJsonlType = 4;

// Id 1 gives a single quote, 2 a double quote, and any other id, including -1 for none checked, an
// empty string.
std::string QuoteOf(int id) {
  return id == 1 ? "'" : id == 2 ? "\"" : "";
}

}  // namespace

std::string& LastExportFile() {
  return CurrentExportState().last_export_file;
}

// The pages are added in the order of the Page enum, whose values are then used as stack indices.
// Restart at the end sets the start state of every widget.
TDirectIO::TDirectIO(DataProfile& profile, Prompter& prompter, QWidget* parent)
    : QDialog(parent), profile_(profile), prompter_(prompter) {
  setObjectName("TDirectIO");
  setWindowTitle("Direct File Export");
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName("Pages");
  pages_->addWidget(BuildTypePage());
  pages_->addWidget(BuildDelimPage());
  pages_->addWidget(BuildFixedPage());
  pages_->addWidget(BuildSqlPage());
  pages_->addWidget(BuildXmlPage());
  pages_->addWidget(BuildFilePage());
  layout->addWidget(pages_);
  BuildButtons(layout);
  Restart();
  resize(620, 500);
}

int TDirectIO::CurrentPage() const {
  return pages_->currentIndex();
}

// Type ids 1 to 4 map directly; type 0, and no type at all, split on the variant: variant 0 is
// Delimited and any other, even none, is Csv.
ExportLayout TDirectIO::ChosenLayout() const {
  switch (type_group_->checkedId()) {
    case 1:
      return ExportLayout::FixedWidth;
    case 2:
      return ExportLayout::Sql;
    case 3:
      return ExportLayout::Xml;
    case kJsonlType:
      return ExportLayout::Jsonl;
    default:
      return variant_group_->checkedId() == 0 ? ExportLayout::Delimited : ExportLayout::Csv;
  }
}

void TDirectIO::OnTypeChosen(int id) {
  // The table follows the profile as it is when the layout is chosen.
  if (id == 1 && fixed_table_->rowCount() != profile_.RowCount()) FillFixedTable();
  // Option pages sit at type id + 1: type 0 opens the delimited page 1, type 3 the XML page 4.
  pages_->setCurrentIndex(id == kJsonlType ? kFilePage : id + 1);
  file_title_->setText(QString("Creating a ") + kTypeTitles[id] + " Export File");
  back_->setEnabled(true);
  UpdateButtons();
}

void TDirectIO::ChooseXml() {
  type_group_->button(3)->setChecked(true);
  OnTypeChosen(3);
}

// Switching variant clears every choice of the previous one so no stale separator or quote carries
// over. An exclusive group will not uncheck its checked button, so exclusivity is lifted while the
// buttons are cleared, then restored.
void TDirectIO::OnVariantChosen(int id) {
  other_separator_->clear();
  other_delimiter_->clear();
  csv_char_->clear();
  csv_only_->setChecked(false);
  csv_separator_.clear();
  for (auto* g : {separator_group_, delimiter_group_}) {
    g->setExclusive(false);
    for (auto* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  // The separator and delimiter boxes apply only to variant 0 and stay locked under automation.
  separator_box_->setEnabled(id == 0 && !automation_);
  delimiter_box_->setEnabled(id == 0 && !automation_);
  csv_only_panel_->setEnabled(id == 1);
  csv_select_panel_->setEnabled(id == 2);
  csv_only_quote_->setEnabled(false);
  csv_select_quote_->setEnabled(false);
  csv_select_quote_->setChecked(false);
  UpdateButtons();
}

bool TDirectIO::PageComplete(int page) const {
  switch (page) {
    case kTypePage:
      return type_group_->checkedId() >= 0;
    case kDelimPage: {
      int variant = variant_group_->checkedId();
      // Variant 1 needs the CSV-only box ticked, variant 2 a separator in csv_separator_; with no
      // variant checked the page is never complete.
      if (variant == 1) return csv_only_->isChecked();
      if (variant == 2) return !csv_separator_.empty();
      if (variant != 0) return false;
      // Separator 4 and delimiter 3 are the Other choices and need their text box filled.
      // Separator 4 with an empty box and delimiter 0 is incomplete; the same with delimiter 2 is
      // complete.
      int sep = separator_group_->checkedId(), del = delimiter_group_->checkedId();
      if (del == 2) return sep >= 0;  // no text delimiter: any separator choice will do
      bool sep_ok = sep >= 0 && (sep != 4 || !other_separator_->text().isEmpty());
      bool del_ok = del >= 0 && (del != 3 || !other_delimiter_->text().isEmpty());
      return sep_ok && del_ok;
    }
    case kFixedPage:
      return align_group_->checkedId() >= 0;
    case kSqlPage:
      return !table_name_->text().isEmpty() && field_quote_group_->checkedId() >= 0 &&
             value_quote_group_->checkedId() >= 0;
    case kXmlPage:
      return true;
    default:
      return false;
  }
}

void TDirectIO::UpdateButtons() {
  int page = CurrentPage();
  next_->setEnabled(page != kFilePage && page != kTypePage && PageComplete(page));
  // The rule above leaves Next off on the type and file pages; on the type page it comes back once
  // a type is checked.
  if (page == kTypePage) next_->setEnabled(PageComplete(kTypePage));
  ok_->setEnabled(page == kFilePage && !file_name_.empty() && row_count_->value() > 0);
}

void TDirectIO::OnNext() {
  int page = CurrentPage();
  if (page == kTypePage) {
    const int type = type_group_->checkedId();
    if (type >= 0) pages_->setCurrentIndex(type == kJsonlType ? kFilePage : type + 1);
  } else if (page != kFilePage) {
    // From any option page Next goes to the file page; it is only enabled once PageComplete
    // accepts that page.
    pages_->setCurrentIndex(kFilePage);
    file_button_->setFocus();
  }
  back_->setEnabled(true);
  UpdateButtons();
}

void TDirectIO::OnBack() {
  int page = CurrentPage();
  // From the file page Back returns to the chosen type's option page, except for JSON Lines, whose
  // previous page is the type page; from an option page it always returns to the type page and
  // disables Back.
  if (page == kFilePage && type_group_->checkedId() != kJsonlType) {
    pages_->setCurrentIndex(type_group_->checkedId() + 1);
  } else {
    pages_->setCurrentIndex(kTypePage);
    back_->setEnabled(false);
  }
  ok_->setEnabled(false);
  SetOptionGroupsEnabled(!automation_);
  UpdateButtons();
  ok_->setEnabled(false);
}

void TDirectIO::SetOptionGroupsEnabled(bool enabled) {
  type_box_->setEnabled(enabled);
  int variant = variant_group_->checkedId();
  separator_box_->setEnabled(enabled && variant == 0);
  delimiter_box_->setEnabled(enabled && variant == 0);
}

void TDirectIO::ChooseFile() {
  ExportLayout layout = ChosenLayout();
  std::vector<FileFilter> filters;
  std::string ext;
  switch (layout) {
    case ExportLayout::Delimited:
      filters = {{"TXT files", "*.TXT"}, {"CSV export", "*.CSV"}};
      ext = ".txt";
      break;
    case ExportLayout::Csv:
      filters = {{"CSV export", "*.CSV"}, {"TXT files", "*.TXT"}};
      ext = ".csv";
      break;
    case ExportLayout::FixedWidth:
      filters = {{"TXT files", "*.TXT"}};
      ext = ".txt";
      break;
    case ExportLayout::Sql:
      filters = {{"SQL files", "*.SQL"}, {"TXT files", "*.TXT"}};
      ext = ".sql";
      break;
    case ExportLayout::Xml:
      filters = {{"XML files", "*.XML"}, {"TXT files", "*.TXT"}};
      ext = ".xml";
      break;
    case ExportLayout::Jsonl:
      filters = {{"JSON Lines files", "*.JSONL"}, {"Compressed JSON Lines", "*.JSONL.GZ"}};
      ext = ".jsonl";
      break;
  }
  // The chooser starts in the export folder of the settings (XML has its own).
  const ::qz::Settings& settings = TheSettings();
  const std::string& folder =
      layout == ExportLayout::Xml ? settings.xml_objects_folder : settings.text_export_folder;
  auto chosen = prompter_.SaveFile("Save As", filters, folder, "");
  // A cancelled or empty choice leaves the file, rows and buttons unchanged.
  if (!chosen || chosen->empty()) return;
  std::string path = *chosen;
  // The default extension is added only when the name has none: "out" becomes "out.txt" for
  // Delimited, while "out.dat" is kept as typed.
  if (std::filesystem::path(path).extension().empty()) path += ext;
  // A folder failure is reported through Fail and the path is still taken.
  try {
    EnsureFolder(path, prompter_);
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
  file_name_ = path;
  file_box_->setText(PathToQt(path));
  rows_box_->setEnabled(true);
  // A chosen file unlocks the row choices and preselects Other (id 4), which keeps the spin box's
  // current count.
  rows_group_->button(4)->setChecked(true);
  OnRowsChosen(4);
  row_count_->setFocus();
  // The shared last-export path is set when the file is chosen, before any run.
  LastExportFile() = path;
  UpdateButtons();
}

void TDirectIO::OnRowsChosen(int id) {
  // Ids 0 to 3 set a preset count, e.g. id 2 gives 500000; id 4 (Other) keeps the current count
  // and is the only one that lets the spin box be edited.
  static const int kCounts[] = {100000, 250000, 500000, 1000000};
  if (id < 4) row_count_->setValue(kCounts[id]);
  row_count_->setEnabled(id == 4);
  UpdateButtons();
}

void TDirectIO::ProposeRows(qint64 rows) {
  // Counts of 0 or less are ignored; larger ones are capped at 2147483646 to fit the int spin box,
  // so 3000000000 becomes 2147483646.
  if (rows > 0) row_count_->setValue(static_cast<int>(std::min<qint64>(rows, 2147483646)));
}

void TDirectIO::FillFixedTable() {
  // One row per export column with its name, start and width, rebuilt from the profile each call,
  // which replaces any edits.
  auto table = FixedTableOf(ExportColumns(profile_));
  fixed_table_->setRowCount(static_cast<int>(table.size()));
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    fixed_table_->setItem(i, 0, new QTableWidgetItem(ToQt(table[i].name)));
    fixed_table_->setItem(i, 1, new QTableWidgetItem(QString::number(table[i].start)));
    fixed_table_->setItem(i, 2, new QTableWidgetItem(QString::number(table[i].width)));
  }
}

void TDirectIO::ToggleLock() {
  // Locked makes the table read-only and grey; Restart sets locked_ false and toggles, so each
  // restart begins Locked.
  locked_ = !locked_;
  lock_button_->setText(locked_ ? "Locked" : "UnLocked");
  fixed_table_->setEditTriggers(locked_ ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::AllEditTriggers);
  fixed_table_->setStyleSheet(locked_ ? "QTableWidget { background: #e0e0e0; }"
                                      : "QTableWidget { background: white; }");
}

ExportSettings TDirectIO::Settings() const {
  ExportSettings s;
  s.layout = ChosenLayout();
  s.rows = row_count_->value();
  s.automation = automation_;
  switch (s.layout) {
    case ExportLayout::Delimited: {
      // Separator ids 0..3 are comma, colon, semicolon and tab; 4 takes only the first character
      // of the Other box; no choice gives an empty separator.
      static const char* seps[] = {",", ":", ";", "\t"};
      int sep = separator_group_->checkedId();
      s.separator = sep >= 0 && sep < 4 ? seps[sep]
                    : sep == 4          ? FromQt(other_separator_->text().left(1))
                                        : "";
      int del = delimiter_group_->checkedId();
      // Delimiter 0 is a double quote, 1 a single quote, 3 the first Other character; 2 (none) and
      // no choice give an empty delimiter.
      s.text_delimiter = del == 0   ? "\""
                         : del == 1 ? "'"
                         : del == 3 ? FromQt(other_delimiter_->text().left(1))
                                    : "";
      s.header = delim_header_->isChecked();
      break;
    }
    case ExportLayout::Csv: {
      s.separator = csv_separator_;
      // The quote box is read from the panel of the checked CSV variant.
      bool quote = variant_group_->checkedId() == 1 ? csv_only_quote_->isChecked()
                                                    : csv_select_quote_->isChecked();
      s.text_delimiter = quote ? "\"" : "";
      s.header = delim_header_->isChecked();
      break;
    }
    case ExportLayout::FixedWidth:
      s.header = fixed_header_->isChecked();
      s.alignment = align_group_->checkedId() == 1 ? Alignment::Right : Alignment::Left;
      for (int i = 0; i < fixed_table_->rowCount(); ++i) {
        auto cell = [&](int c) {
          // A cell with no item reads as empty, so toInt makes its start or width 0.
          return fixed_table_->item(i, c) ? fixed_table_->item(i, c)->text() : QString();
        };
        s.fixed.push_back({FromQt(cell(0)), cell(1).toInt(), cell(2).toInt()});
      }
      break;
    case ExportLayout::Sql:
      s.table = FromQt(table_name_->text());
      s.field_quote = QuoteOf(field_quote_group_->checkedId());
      s.value_quote = QuoteOf(value_quote_group_->checkedId());
      s.terminator = FromQt(terminator_->text());
      s.sql_command = sql_command_->isChecked() && !command_text_->text().trimmed().isEmpty();
      s.command = FromQt(command_text_->text());
      s.command_every = command_every_->value();
      break;
    case ExportLayout::Xml:
      s.xml.range = xml_range_->isChecked();
      s.xml.start = xml_start_->isChecked();
      s.xml.stop = xml_stop_->isChecked();
      s.xml.order = xml_order_->isChecked();
      s.xml.whitespace =
          whitespace_group_->checkedId() == 0 ? WhitespaceRule::Strip : WhitespaceRule::Convert;
      s.xml.convert_char =
          convert_char_->text().isEmpty() ? '_' : convert_char_->text().at(0).toLatin1();
      s.xml.triple_quote = FromQt(triple_quote_->text());
      // Both an empty entry and a pair of double quotes are replaced by a question mark in double
      // quotes.
      if (s.xml.triple_quote.empty() || s.xml.triple_quote == "\"\"") s.xml.triple_quote = "\"?\"";
      break;
    case ExportLayout::Jsonl:
      break;
  }
  return s;
}

void TDirectIO::OnOk() {
  // Each gap in the fixed-width table is reported and the run is not started.
  if (ChosenLayout() == ExportLayout::FixedWidth) {
    auto gaps = FixedTableGaps(Settings().fixed);
    for (const auto& gap : gaps) prompter_.Fail(gap);
    if (!gaps.empty()) return;
  }
  // OK is turned off at once so a second press cannot queue another run; Run starts after
  // start_delay_ms_, 700 unless SetStartDelay changed it.
  ok_->setEnabled(false);
  QTimer::singleShot(start_delay_ms_, this, &TDirectIO::Run);
}

void TDirectIO::ReportDirectExport(const ExportSettings& settings) {
  // Indexed by the integer value of settings.layout, so the names must follow the order of the
  // ExportLayout enumerators.
  static const char* const kTypes[] = {"Delimited", "CSV", "Fixed Width",
                                       "SQL",       "XML", "JSON Lines"};
  // Separator and text delimiter are reported only for the delimited and CSV layouts.
  const bool text =
      settings.layout == ExportLayout::Delimited || settings.layout == ExportLayout::Csv;
  ReportToReport(kTypes[static_cast<int>(settings.layout)], text ? settings.separator : "",
                 text ? settings.text_delimiter : "", file_name_, settings.rows, profile_);
}

void TDirectIO::Run() {
  ExportSettings settings = Settings();
  TProF progress(prompter_, this);
  progress.ShowRowBar(true);
  progress.ShowRecordCounter(true);
  progress.PlaceBelow(this);
  progress.BeginRun();
  records_->setEnabled(true);
  setCursor(Qt::WaitCursor);
  ExportEnvironment env;
  env.prompter = &prompter_;  // the text objects' shortage question
  env.input_files = input_files_;
  // The callback holds the local progress by reference, so it is valid only during this call; it
  // updates both counters as ExportToFile reports rows.
  env.on_rows = [this, &progress](std::int64_t rows) {
    progress.SetRecords(rows);
    records_->display(QString::number(rows));
  };
  SeedRunIfRepeatable(TheSettings());
  const auto started = std::chrono::steady_clock::now();
  ExportResult result = ExportToFile(profile_, settings, file_name_, progress, env);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The sound plays only when the file was written, not for a stopped or failed run.
  if (result.written) TheCompletionSound().Play(TheSettings().sound_file);
  records_->display(QString::number(result.rows));
  unsetCursor();
  records_->setEnabled(false);
  progress.EndRun();
  ShowExportResult(prompter_, result, file_name_);
  if (result.written) {
    const std::string done = RowsWrittenText(result.rows, file_name_, seconds);
    result_label_->setText(ToQt(done));
    TheErrorLog().AddNote(done);
  } else if (result.stopped) {
    TheErrorLog().AddNote(StoppedRunText(result.rows, file_name_));
  }
  // After any run the wizard buttons give way to Close; view and CRC are enabled only for a
  // written file, and TextPipe needs TextPipe installed and a file name.
  last_written_ = result.written;
  if (result.written) ReportDirectExport(settings);
  view_button_->setEnabled(result.written);
  view_label_->setEnabled(result.written);
  crc_button_->setEnabled(result.written);
  crc_label_->setEnabled(result.written);
  for (auto* b : {cancel_, next_, back_, ok_}) b->hide();
  close_->show();
  close_->setFocus();
  bool pipe = TextPipeInstalled() && !file_name_.empty();
  pipe_button_->setEnabled(pipe);
  pipe_label_->setEnabled(pipe);
  if (pipe) pipe_button_->setToolTip(ToQt("Run Textpipe on " + file_name_));
  // Listeners get the outcome before an automated run that wrote its file closes the dialog with
  // accept.
  Q_EMIT RunFinished(result.written);
  if (automation_ && result.written) accept();
}

void TDirectIO::ShowCrc() {
  std::string crc = FileCrc32(file_name_);
  if (IsCrcFailure(crc)) {
    prompter_.Fail("Error getting CRC value for " + file_name_);
    return;
  }
  prompter_.Input(file_name_, "CRC Value is", crc);
}

void TDirectIO::ViewFile() {
  ViewExportFile(this, prompter_, file_name_);
}

void TDirectIO::StartTextPipe() {
  std::string error;
  if (!RunTextPipe(file_name_, &error)) prompter_.Fail(error);
}

void TDirectIO::Restart() {
  // Every group is emptied with its exclusivity lifted meanwhile; the whitespace rule is the only
  // group preset, to Convert with '_'.
  for (auto* g : {type_group_, variant_group_, separator_group_, delimiter_group_, align_group_,
                  field_quote_group_, value_quote_group_, rows_group_}) {
    g->setExclusive(false);
    for (auto* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  other_separator_->clear();
  other_delimiter_->clear();
  csv_char_->clear();
  csv_only_->setChecked(false);
  csv_separator_.clear();
  delim_header_->setChecked(true);
  fixed_header_->setChecked(false);
  table_name_->clear();
  terminator_->clear();
  sql_command_->setChecked(false);
  command_box_->setEnabled(false);
  whitespace_group_->button(1)->setChecked(true);
  convert_char_->setEnabled(true);
  convert_char_->setText("_");
  file_name_.clear();
  file_box_->clear();
  rows_box_->setEnabled(false);
  row_count_->setEnabled(false);
  records_->display(0);
  records_->setEnabled(false);
  result_label_->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{view_button_, view_label_, crc_button_,
                                                    crc_label_, pipe_button_, pipe_label_})
    w->setEnabled(false);
  FillFixedTable();
  locked_ = false;
  ToggleLock();
  automation_ = false;
  SetOptionGroupsEnabled(true);
  csv_only_panel_->setEnabled(false);
  csv_select_panel_->setEnabled(false);
  delim_header_->setEnabled(true);
  pages_->setCurrentIndex(kTypePage);
  // The wizard buttons return and Close hides, undoing what Run did.
  for (auto* b : {cancel_, next_, back_, ok_}) b->show();
  close_->hide();
  back_->setEnabled(false);
  last_written_ = false;
  UpdateButtons();
}

void TDirectIO::SetAutomation(const std::string& file_name) {
  // The order is needed: OnTypeChosen opens the delimited page, automation_ is set before
  // OnVariantChosen so it keeps the separator and delimiter boxes disabled, and separator 3 (tab)
  // and delimiter 2 (none) are checked after it because it clears both groups.
  type_group_->button(0)->setChecked(true);
  OnTypeChosen(0);
  variant_group_->button(0)->setChecked(true);
  automation_ = true;
  OnVariantChosen(0);
  separator_group_->button(3)->setChecked(true);
  delimiter_group_->button(2)->setChecked(true);
  delim_header_->setChecked(false);
  delim_header_->setEnabled(false);
  SetOptionGroupsEnabled(false);
  // The file is set directly rather than through ChooseFile, so LastExportFile is not updated
  // here.
  file_name_ = file_name;
  file_box_->setText(PathToQt(file_name));
  rows_box_->setEnabled(true);
  rows_group_->button(4)->setChecked(true);
  OnRowsChosen(4);
  UpdateButtons();
}

void RunDirectExport(QWidget* parent, DataProfile& profile, int rows, bool xml,
                     const std::string& profile_file) {
  // The prompter starts with the caller's window as parent and is given the wizard once it exists.
  QtPrompter prompter(parent);
  // The rows are checked as Make checks them: an incomplete row would go out as empty values.
  if (!CheckBeforeExport(profile, SystemRegional().Read(), TheCellMarks(), prompter)) return;
  TDirectIO wizard(profile, prompter, parent);
  prompter.SetParent(&wizard);
  if (xml) wizard.ChooseXml();
  if (!profile_file.empty()) wizard.SetInputFiles({profile_file});
  wizard.ProposeRows(rows);
  wizard.exec();
}

}  // namespace qz
