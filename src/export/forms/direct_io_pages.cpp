// The wizard's pages: the export type, the delimited, fixed width, SQL and XML options, and
// the file and row count.
#include <QButtonGroup>
#include <QCheckBox>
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
#include <QTableWidget>
#include <QVBoxLayout>

#include "export/forms/direct_io.h"
#include "export/forms/fixed_number_delegate.h"
#include "platform/qt_text.h"
#include "profile/data_profile.h"

namespace qz {

namespace {

// Index i of this table is the caption of the radio button with id i on the type page, so its
// order must match the object names there and the ids OnTypeChosen receives. A doubled "&&" shows
// one literal ampersand, because a single "&" in a button caption marks a shortcut key.
const char* const kTypeTexts[] = {"Delimited && (CSV file)", "Fixed Width", "SQL", "XML",
                                  "JSON Lines"};
// These are the characters that ReservedFilter refuses in the one-character "Other" separator and
// delimiter boxes.
const char* const kReserved = "\"',:;";

// Makes one radio button, registers it in the group under id and places it in the layout. The id
// is what idClicked and checkedId report. The object name lets findChild locate the button.
QRadioButton* Radio(QButtonGroup* group, QLayout* layout, const QString& text, int id,
                    const char* name) {
  auto* b = new QRadioButton(text);
  b->setObjectName(name);
  group->addButton(b, id);
  layout->addWidget(b);
  return b;
}

// Builds a three-choice quote group inside box with ids 0 for no quotes, 1 for single and 2 for
// double quote. The buttons are named prefix plus "None", "Single" or "Double". The group is
// parented to parent, and each temporary name string lives until its Radio call has returned.
QButtonGroup* QuoteChoices(QWidget* parent, QGroupBox* box, const char* prefix) {
  auto* group = new QButtonGroup(parent);
  auto* l = new QVBoxLayout(box);
  Radio(group, l, "No Quotes", 0, (std::string(prefix) + "None").c_str());
  Radio(group, l, "Single Quote '", 1, (std::string(prefix) + "Single").c_str());
  Radio(group, l, "Double Quote  \"", 2, (std::string(prefix) + "Double").c_str());
  return group;
}

// Refuses the reserved characters in the "Other" boxes of the delimited variant.
class ReservedFilter : public QObject {
 public:
  ReservedFilter(Prompter& prompter, QObject* parent) : QObject(parent), prompter_(prompter) {}
  // The filter sees each event before the watched line edit does. Returning true on a reserved key
  // press swallows the key, so the character never enters the box; every other event falls through
  // to the base filter. A character outside Latin-1 converts to 0, which kReserved does not
  // contain, so it is let through.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() == 1 &&
          std::string(kReserved).find(text.at(0).toLatin1()) != std::string::npos) {
        prompter_.Inform("Can't use reserved character");
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Prompter& prompter_;
};

}  // namespace

// Builds the first page, with five radio buttons whose ids 0 to 4 follow kTypeTexts. A click
// reports the chosen id to OnTypeChosen; checking a button with setChecked does not emit
// idClicked.
QWidget* TDirectIO::BuildTypePage() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* title = new QLabel("<b>Export File Type</b>");
  l->addWidget(title);
  type_box_ = new QGroupBox("Export Data as");
  type_box_->setObjectName("ExportDataAs");
  type_group_ = new QButtonGroup(this);
  auto* bl = new QVBoxLayout(type_box_);
  const char* names[] = {"TypeDelimited", "TypeFixed", "TypeSql", "TypeXml", "TypeJsonl"};
  // The loop bound 5 is the length of both names and kTypeTexts, so adding an export type means
  // growing both arrays together.
  for (int i = 0; i < 5; ++i) Radio(type_group_, bl, kTypeTexts[i], i, names[i]);
  l->addWidget(type_box_);
  l->addStretch();
  connect(type_group_, &QButtonGroup::idClicked, this, &TDirectIO::OnTypeChosen);
  return page;
}

// Builds the delimited page: three variant buttons (ids 0 to 2), six separator buttons (ids 0 to
// 5), four delimiter buttons (ids 0 to 3), the two CSV panels and the header box. Each change ends
// in UpdateButtons, so the wizard's buttons follow the current choices.
QWidget* TDirectIO::BuildDelimPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* variant_box = new QGroupBox("Export Type");
  variant_group_ = new QButtonGroup(this);
  auto* vl = new QVBoxLayout(variant_box);
  Radio(variant_group_, vl, "Delimited", 0, "VariantDelimited");
  Radio(variant_group_, vl, "CSV Only", 1, "VariantCsvOnly");
  Radio(variant_group_, vl, "CSV Select Char", 2, "VariantCsvSelect");
  grid->addWidget(variant_box, 0, 0);

  separator_box_ = new QGroupBox("Field Separator Char");
  separator_group_ = new QButtonGroup(this);
  auto* sl = new QVBoxLayout(separator_box_);
  Radio(separator_group_, sl, "Comma", 0, "SepComma");
  Radio(separator_group_, sl, "Colon", 1, "SepColon");
  Radio(separator_group_, sl, "Semicolon", 2, "SepSemicolon");
  Radio(separator_group_, sl, "Tab", 3, "SepTab");
  // "Other" has id 4, and its one-character box is placed directly under it, before "None" (id 5).
  // The box is not a member of the group, so its text must be read separately from checkedId.
  Radio(separator_group_, sl, "Other", 4, "SepOther");
  other_separator_ = new QLineEdit;
  other_separator_->setObjectName("OtherSeparator");
  other_separator_->setMaxLength(1);
  sl->addWidget(other_separator_);
  Radio(separator_group_, sl, "None", 5, "SepNone");
  grid->addWidget(separator_box_, 0, 1);

  delimiter_box_ = new QGroupBox("Text Field Delimiter Char");
  delimiter_group_ = new QButtonGroup(this);
  auto* dl = new QVBoxLayout(delimiter_box_);
  Radio(delimiter_group_, dl, "Double Quote", 0, "DelimDouble");
  Radio(delimiter_group_, dl, "Single Quote", 1, "DelimSingle");
  Radio(delimiter_group_, dl, "None", 2, "DelimNone");
  Radio(delimiter_group_, dl, "Other", 3, "DelimOther");
  other_delimiter_ = new QLineEdit;
  other_delimiter_->setObjectName("OtherDelimiter");
  other_delimiter_->setMaxLength(1);
  dl->addWidget(other_delimiter_);
  grid->addWidget(delimiter_box_, 0, 2);
  // One filter object serves both "Other" boxes. Parenting it to the dialog keeps it alive as long
  // as the boxes that use it.
  auto* filter = new ReservedFilter(prompter_, this);
  other_separator_->installEventFilter(filter);
  other_delimiter_->installEventFilter(filter);

  csv_only_panel_ = new QGroupBox("CSV Only");
  auto* cl = new QVBoxLayout(csv_only_panel_);
  csv_only_ = new QCheckBox("Export data as CSV format only");
  csv_only_->setObjectName("CsvOnly");
  csv_only_quote_ = new QCheckBox("Text Fields delimited by \" (double quotes)");
  csv_only_quote_->setObjectName("CsvOnlyQuote");
  cl->addWidget(csv_only_);
  cl->addWidget(csv_only_quote_);
  cl->addWidget(new QLabel("eg: \"one\",2.2,\"three\",12/12/2000"));
  csv_select_panel_ = new QGroupBox("CSV Select Char");
  auto* xl = new QVBoxLayout(csv_select_panel_);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Character Separator"));
  csv_char_ = new QLineEdit;
  csv_char_->setObjectName("CsvChar");
  csv_char_->setMaxLength(1);
  csv_char_->setMaximumWidth(40);
  row->addWidget(csv_char_);
  row->addStretch();
  xl->addLayout(row);
  csv_select_quote_ = new QCheckBox("Text Fields delimited by \" (double quotes)");
  csv_select_quote_->setObjectName("CsvSelectQuote");
  xl->addWidget(csv_select_quote_);
  xl->addWidget(new QLabel("eg: \"one\"~2.2~\"three\"~12/12/2000"));
  xl->addWidget(new QLabel("Format same as CSV, you choose the separator character."));
  grid->addWidget(csv_only_panel_, 1, 0, 1, 3);
  grid->addWidget(csv_select_panel_, 2, 0, 1, 3);
  delim_header_ = new QCheckBox("Create Header Row");
  delim_header_->setObjectName("DelimHeader");
  grid->addWidget(delim_header_, 3, 0);

  // Variant clicks go to OnVariantChosen with id 0 for Delimited, 1 for CSV Only and 2 for CSV
  // Select Char.
  connect(variant_group_, &QButtonGroup::idClicked, this, &TDirectIO::OnVariantChosen);
  connect(separator_group_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
  connect(delimiter_group_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
  connect(other_separator_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(other_delimiter_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  // While CSV Only is ticked the separator is fixed to a comma, and unticking empties it. The
  // quote option is enabled and ticked together with it, so turning CSV Only on always starts with
  // quoted text fields.
  connect(csv_only_, &QCheckBox::toggled, this, [this](bool on) {
    csv_separator_ = on ? "," : "";
    csv_only_quote_->setEnabled(on);
    csv_only_quote_->setChecked(on);
    UpdateButtons();
  });
  // The separator is the first character of the box, and the box's maximum length allows no more.
  // An emptied box empties csv_separator_ and also disables and unticks the quote option, so no
  // quote setting stays on without a separator.
  connect(csv_char_, &QLineEdit::textChanged, this, [this](const QString& t) {
    csv_separator_ = FromQt(t.left(1));
    csv_select_quote_->setEnabled(!t.isEmpty());
    if (t.isEmpty()) csv_select_quote_->setChecked(false);
    UpdateButtons();
  });
  return page;
}

// The table starts with no rows and three columns. UseFixedNumberCells gives Start and Width
// number-only editors, while Name stays free text.
QWidget* TDirectIO::BuildFixedPage() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  fixed_table_ = new QTableWidget(0, 3);
  fixed_table_->setObjectName("FixedTable");
  UseFixedNumberCells(fixed_table_);
  fixed_table_->setHorizontalHeaderLabels({"Name", "Start", "Width"});
  fixed_table_->verticalHeader()->setDefaultSectionSize(20);
  fixed_table_->verticalHeader()->setFixedWidth(30);
  fixed_table_->setColumnWidth(0, 120);
  fixed_table_->setColumnWidth(1, 40);
  fixed_table_->setColumnWidth(2, 40);
  l->addWidget(fixed_table_);
  auto* row = new QHBoxLayout;
  lock_button_ = new QPushButton("Locked");
  lock_button_->setObjectName("LockButton");
  row->addWidget(lock_button_);
  auto* align_box = new QGroupBox("Column Alignment");
  align_group_ = new QButtonGroup(this);
  auto* al = new QHBoxLayout(align_box);
  Radio(align_group_, al, "Left abc", 0, "AlignLeft");
  Radio(align_group_, al, "Right __abc", 1, "AlignRight");
  row->addWidget(align_box);
  fixed_header_ = new QCheckBox("Create Header Row");
  fixed_header_->setObjectName("FixedHeader");
  row->addWidget(fixed_header_);
  l->addLayout(row);
  // Each click of the lock button goes to ToggleLock; the button starts with the caption "Locked".
  connect(lock_button_, &QPushButton::clicked, this, &TDirectIO::ToggleLock);
  connect(align_group_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
  return page;
}

// Builds the SQL page, with the table name, quote choices for field names and text values (ids 0
// none, 1 single, 2 double), the terminator and the optional periodic command.
QWidget* TDirectIO::BuildSqlPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel("Table name"), 0, 0);
  table_name_ = new QLineEdit;
  table_name_->setObjectName("TableName");
  grid->addWidget(table_name_, 0, 1);
  auto* fbox = new QGroupBox("Field Names have");
  field_quote_group_ = QuoteChoices(this, fbox, "FieldQuote");
  auto* vbox = new QGroupBox("Text Values have");
  value_quote_group_ = QuoteChoices(this, vbox, "ValueQuote");
  grid->addWidget(fbox, 1, 0);
  grid->addWidget(vbox, 1, 1);
  grid->addWidget(new QLabel("Terminator Character"), 2, 0);
  terminator_ = new QLineEdit;
  terminator_->setObjectName("Terminator");
  grid->addWidget(terminator_, 2, 1);
  sql_command_ = new QCheckBox("Insert an SQL command into the script:");
  sql_command_->setObjectName("SqlCommand");
  grid->addWidget(sql_command_, 3, 0, 1, 2);
  command_box_ = new QGroupBox;
  auto* cl = new QHBoxLayout(command_box_);
  cl->addWidget(new QLabel("Command Text"));
  command_text_ = new QLineEdit("GO");
  command_text_->setObjectName("CommandText");
  cl->addWidget(command_text_);
  cl->addWidget(new QLabel("On Every "));
  command_every_ = new QSpinBox;
  command_every_->setObjectName("CommandEvery");
  // The command can be inserted every 5 to 1000 lines, with 50 as the default; the spin box keeps
  // typed values inside that range.
  command_every_->setRange(5, 1000);
  command_every_->setValue(50);
  cl->addWidget(command_every_);
  cl->addWidget(new QLabel("Line(s)"));
  grid->addWidget(command_box_, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  connect(table_name_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(field_quote_group_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
  connect(value_quote_group_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
  // Each toggle of the checkbox enables or disables the whole command box, so its text and
  // interval follow the checkbox.
  connect(sql_command_, &QCheckBox::toggled, command_box_, &QWidget::setEnabled);
  // Leaving the command box with only whitespace in it shows a notice, but the text is kept as
  // typed.
  connect(command_text_, &QLineEdit::editingFinished, this, [this] {
    if (command_text_->text().trimmed().isEmpty())
      prompter_.Inform("Invalid or blank command, command text ignored.");
  });
  return page;
}

// Builds the XML page: four column titles that cannot be unticked, four optional ones, and the
// whitespace and triple-quote replacements.
QWidget* TDirectIO::BuildXmlPage() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  l->addWidget(new QLabel("<b>Create an XML Transport Medium</b>"));
  auto* titles = new QGroupBox("DataProfile Column Titles");
  auto* tl = new QGridLayout(titles);
  // Both helpers capture the local layout tl by reference and run only while this function does.
  // The connection made inside fixed captures b and this by value, because it outlives the
  // function.
  auto fixed = [&](const char* text, const char* name, int r, int c) {
    auto* b = new QCheckBox(text);
    b->setObjectName(name);
    b->setChecked(true);
    // The four fixed attributes are always written: unticking beeps and ticks again.
    connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
      // Re-ticking below emits toggled(true) again, which returns here at once, so the reset
      // cannot loop.
      if (on) return;
      prompter_.Beep();
      b->setChecked(true);
    });
    tl->addWidget(b, r, c);
  };
  // Optional titles also start ticked but may be unticked. Their pointers are kept in the xml_
  // members so the choices can be read later.
  auto optional = [&](const char* text, const char* name, int r, int c) {
    auto* b = new QCheckBox(text);
    b->setObjectName(name);
    b->setChecked(true);
    tl->addWidget(b, r, c);
    return b;
  };
  fixed("Name", "XmlName", 0, 0);
  fixed("Data Type", "XmlType", 1, 0);
  fixed("Format", "XmlFormat", 2, 0);
  xml_range_ = optional("Range*", "XmlRange", 0, 1);
  xml_start_ = optional("Start*", "XmlStart", 1, 1);
  xml_stop_ = optional("Stop*", "XmlStop", 2, 1);
  xml_order_ = optional("Order*", "XmlOrder", 3, 1);
  // Grid cells come from r and c, not from call order, so Width lands under Format in the first
  // column.
  fixed("Width / Size", "XmlWidth", 3, 0);
  tl->addWidget(new QLabel("* Optional"), 4, 1);
  l->addWidget(titles);

  auto* fix = new QGroupBox("Fix XML WhiteSpace && Quotes");
  auto* fl = new QGridLayout(fix);
  fl->addWidget(new QLabel("If a whitespace character is found in the Profilegrid Name Column "
                           "then either:"),
                0, 0, 1, 3);
  // Strip has id 0 and Convert has id 1, and this function checks neither of them.
  whitespace_group_ = new QButtonGroup(this);
  auto* strip = new QRadioButton("Strip");
  strip->setObjectName("XmlStrip");
  auto* convert = new QRadioButton("Convert");
  convert->setObjectName("XmlConvert");
  whitespace_group_->addButton(strip, 0);
  whitespace_group_->addButton(convert, 1);
  fl->addWidget(strip, 1, 0);
  fl->addWidget(convert, 2, 0);
  convert_char_ = new QLineEdit("_");
  convert_char_->setObjectName("ConvertChar");
  convert_char_->setMaxLength(1);
  convert_char_->setMaximumWidth(40);
  fl->addWidget(convert_char_, 2, 1);
  fl->addWidget(new QLabel("or convert to the following character."), 2, 2);
  auto* trow = new QHBoxLayout;
  trow->addWidget(new QLabel("Convert any instances of \"\"\" to"));
  triple_quote_ = new QLineEdit("\"?\"");
  triple_quote_->setObjectName("TripleQuote");
  triple_quote_->setMaximumWidth(80);
  trow->addWidget(triple_quote_);
  trow->addStretch();
  fl->addLayout(trow, 3, 0, 1, 3);
  l->addWidget(fix);
  l->addStretch();
  // Choosing Convert enables the character box and restores "_"; choosing Strip disables and
  // empties it. The group has already checked the clicked button when idClicked arrives, so the
  // textChanged raised by setText("") sees id 0 and leaves the box empty.
  connect(whitespace_group_, &QButtonGroup::idClicked, this, [this](int id) {
    convert_char_->setEnabled(id == 1);
    convert_char_->setText(id == 1 ? "_" : "");
  });
  // Resetting to "_" raises textChanged once more, this time with "_", which passes both tests and
  // stops.
  connect(convert_char_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (whitespace_group_->checkedId() != 1) return;
    // A space cannot replace spaces, and an empty box means the default.
    if (t.isEmpty() || t == " ") convert_char_->setText("_");
  });
  // The text is checked when the user leaves the box. An empty box or two double quotes beeps and
  // restores the text the box was created with; any other text is kept.
  connect(triple_quote_, &QLineEdit::editingFinished, this, [this] {
    QString t = triple_quote_->text();
    if (t.isEmpty() || t == "\"\"") {
      prompter_.Beep();
      triple_quote_->setText("\"?\"");
    }
  });
  return page;
}

// Builds the last page: the output path, the row count, the live record counter, the result label
// and the after-export actions.
QWidget* TDirectIO::BuildFilePage() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  file_title_ = new QLabel;
  file_title_->setObjectName("FileTitle");
  l->addWidget(file_title_);
  auto* frow = new QHBoxLayout;
  file_box_ = new QLineEdit;
  file_box_->setObjectName("FileBox");
  // The box is read-only, so a path only arrives through ChooseFile from the "..." button.
  file_box_->setReadOnly(true);
  file_button_ = new QPushButton("...");
  file_button_->setObjectName("FileButton");
  file_button_->setMaximumWidth(40);
  frow->addWidget(file_box_);
  frow->addWidget(file_button_);
  l->addLayout(frow);
  rows_box_ = new QGroupBox("No of Data Rows");
  rows_box_->setObjectName("RowsBox");
  rows_group_ = new QButtonGroup(this);
  auto* rl = new QHBoxLayout(rows_box_);
  // Ids 0 to 3 are the preset counts and id 4 is "Other", which is followed by the spin box;
  // OnRowsChosen receives the id.
  Radio(rows_group_, rl, "100,000", 0, "Rows100k");
  Radio(rows_group_, rl, "250,000", 1, "Rows250k");
  Radio(rows_group_, rl, "500,000", 2, "Rows500k");
  Radio(rows_group_, rl, "1,000,000", 3, "Rows1m");
  Radio(rows_group_, rl, "Other", 4, "RowsOther");
  row_count_ = new QSpinBox;
  row_count_->setObjectName("RowCount");
  // The upper bound is one below the largest int, 2147483647. Group separators show digit grouping
  // in the typed count.
  row_count_->setRange(0, 2147483646);
  row_count_->setGroupSeparatorShown(true);
  row_count_->setMinimumWidth(120);
  rl->addWidget(row_count_);
  l->addWidget(rows_box_);
  auto* rec = new QHBoxLayout;
  rec->addWidget(new QLabel("No of exported records"));
  records_ = new QLCDNumber(10);
  records_->setObjectName("RecordCounter");
  records_->setSegmentStyle(QLCDNumber::Flat);
  records_->setMinimumHeight(30);
  rec->addWidget(records_);
  l->addLayout(rec);
  result_label_ = new QLabel;  // how the last run ended
  result_label_->setObjectName("RunResult");
  l->addWidget(result_label_);
  auto* after = new QGridLayout;
  view_button_ = new QPushButton("&ViewFile");
  view_button_->setObjectName("ViewFile");
  view_label_ = new QLabel("View the exported file");
  crc_button_ = new QPushButton("C&RC");
  crc_button_->setObjectName("Crc");
  crc_label_ = new QLabel("CRC value of the exported file");
  pipe_button_ = new QPushButton("Text&Pipe");
  pipe_button_->setObjectName("TextPipe");
  pipe_label_ = new QLabel("Process the file with TextPipe");
  after->addWidget(view_button_, 0, 0);
  after->addWidget(view_label_, 0, 1);
  after->addWidget(crc_button_, 1, 0);
  after->addWidget(crc_label_, 1, 1);
  after->addWidget(pipe_button_, 2, 0);
  after->addWidget(pipe_label_, 2, 1);
  l->addLayout(after);
  l->addStretch();
  connect(file_button_, &QPushButton::clicked, this, &TDirectIO::ChooseFile);
  connect(rows_group_, &QButtonGroup::idClicked, this, &TDirectIO::OnRowsChosen);
  // Any change to the count recalculates which buttons are enabled.
  connect(row_count_, &QSpinBox::valueChanged, this, [this] { UpdateButtons(); });
  // Enter in the count box acts as O&K.
  if (auto* edit = row_count_->findChild<QLineEdit*>())
    connect(edit, &QLineEdit::returnPressed, this, [this] {
      // The lambda reads ok_ only when Enter is pressed, so BuildButtons may create it after this
      // page. While OK is disabled, Enter does nothing, just as a click on the disabled button
      // would do nothing.
      if (ok_->isEnabled()) OnOk();
    });
  connect(view_button_, &QPushButton::clicked, this, &TDirectIO::ViewFile);
  connect(crc_button_, &QPushButton::clicked, this, &TDirectIO::ShowCrc);
  connect(pipe_button_, &QPushButton::clicked, this, &TDirectIO::StartTextPipe);
  return page;
}

// Builds the shared button row: Restart on the left, then the navigation buttons. Cancel ends the
// dialog with reject and Close with accept.
void TDirectIO::BuildButtons(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  restart_ = new QPushButton("&Restart");
  restart_->setObjectName("Restart");
  back_ = new QPushButton("< &Back");
  back_->setObjectName("Back");
  next_ = new QPushButton("&Next >");
  next_->setObjectName("Next");
  ok_ = new QPushButton("O&K");
  ok_->setObjectName("Ok");
  cancel_ = new QPushButton("&Cancel");
  cancel_->setObjectName("Cancel");
  close_ = new QPushButton("&Close");
  close_->setObjectName("Close");
  row->addWidget(restart_);
  row->addStretch();
  // With setAutoDefault(false), focusing one of these buttons does not make it the dialog's
  // default, so Enter in a field does not click whichever button had focus last. Restart is left
  // as created.
  for (auto* b : {back_, next_, ok_, cancel_, close_}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
  connect(restart_, &QPushButton::clicked, this, &TDirectIO::Restart);
  connect(back_, &QPushButton::clicked, this, &TDirectIO::OnBack);
  connect(next_, &QPushButton::clicked, this, &TDirectIO::OnNext);
  connect(ok_, &QPushButton::clicked, this, &TDirectIO::OnOk);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace qz
