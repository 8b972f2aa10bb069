/*
 * Implements the export and crc subcommands. AddExportCommands binds every flag into one shared
 * ExportFlags, which the runner lambda reads when the command runs. RunExportCommand first turns
 * the flags into a RowSlice (SliceFromFlags) and into ExportSettings (SettingsFromFlags), giving
 * the settings the whole run's row count. It then loads the profile and refuses bad widths, an
 * incomplete profile or fixed-width gaps, and hands the slice's first and last rows to
 * ExportToFile. Boxes, log lines and result errors are printed to stderr only after the export
 * returns; the exit code is 0 when the file was written, 1 on failure, and 130 when an interrupt
 * left it unwritten.
 */
#include "cli/export_commands.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "cli/terminal_progress.h"
#include "cli/text_object_options.h"
#include "export/export_writer.h"
#include "export/file_crc32.h"
#include "export/xml_export.h"
#include "platform/messages.h"
#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// "comma" ... or a single character; reserved characters are refused as the wizard does.
std::string CharChoice(const std::string& value, const std::string& flag,
                       const std::vector<std::pair<std::string, std::string>>& names) {
  // Names are matched before the one-character rule, so "none" yields an empty string and "comma"
  // yields a comma even though a typed comma is refused.
  for (const auto& [name, chars] : names)
    if (value == name) return chars;
  if (value.size() != 1) throw std::runtime_error(flag + ": expected one character or a name");
  // A single reserved character (double quote, single quote, comma, colon or semicolon) is
  // refused. For example --separator , throws, while --separator comma gives ",".
  if (std::string("\"',:;").find(value[0]) != std::string::npos)
    throw std::runtime_error("Can't use reserved character");
  return value;
}

// Only the three names are accepted; the error carries the flag's name so the same helper serves
// both --field-quote and --value-quote.
std::string QuoteChoice(const std::string& value, const std::string& flag) {
  if (value == "none") return "";
  if (value == "single") return "'";
  if (value == "double") return "\"";
  throw std::runtime_error(flag + ": expected none, single or double");
}

// Bound field by field to the options in AddExportCommands. Empty strings mean "not given", and
// SettingsFromFlags resolves or rejects them per layout.
struct ExportFlags {
  std::string profile, output, layout;  // layout "": csv, or delimited with --automation
  std::int64_t rows = 0;
  std::string separator, text_delimiter, csv_separator, align = "left";
  std::string table, field_quote, value_quote, terminator, command;
  bool no_csv_quote = false, header = false, no_header = false, automation = false;
  bool yes = false, restart_text_objects = false;
  int every = 50;
  bool xml_strip = false, xml_no_range = false, xml_no_start = false, xml_no_stop = false,
       xml_no_order = false;
  std::string xml_convert = "_", xml_triple = "\"?\"";
  std::string shard;                         // "K/N"
  // first_row 0 means no --first-row; run_rows 0 means the run ends at the slice's last row.
  std::int64_t first_row = 0, run_rows = 0;  // a slice: --rows rows from first_row
};

// The rows one process writes of a run of total rows.
struct RowSlice {
  // first and last are 1-based and inclusive. last can fall below first, which gives an empty
  // slice (see the progress total in RunExportCommand).
  std::int64_t total = 0, first = 1, last = 0;
};

// --shard K/N: the K-th of N nearly equal runs of rows, row (K-1)*total/N + 1 to K*total/N;
// --first-row R: --rows rows from row R of the run of --run-rows rows (default: up to the
// slice's last row); neither: the whole run.
RowSlice SliceFromFlags(const ExportFlags& f) {
  // The default slice is the whole run: rows 1 to --rows.
  RowSlice slice{f.rows, 1, f.rows};
  if (!f.shard.empty() && f.first_row > 0)
    throw std::runtime_error("--shard and --first-row: choose one");
  if (!f.shard.empty()) {
    const std::size_t slash = f.shard.find('/');
    std::int64_t k = 0, n = 0;
    try {
      if (slash == std::string::npos) throw std::invalid_argument("no slash");
      std::size_t used_k = 0, used_n = 0;
      // The used_k and used_n counts must cover each side entirely, so "2x/8" and "2/8x" fail the
      // same way as a missing slash or an empty side. Every parse failure becomes one message.
      k = std::stoll(f.shard.substr(0, slash), &used_k);
      n = std::stoll(f.shard.substr(slash + 1), &used_n);
      if (used_k != slash || used_n != f.shard.size() - slash - 1) throw std::invalid_argument("");
    } catch (const std::exception&) {
      throw std::runtime_error("--shard: expected K/N, for example 2/8");
    }
    if (n < 1 || k < 1 || k > n) throw std::runtime_error("--shard: expected 1 <= K <= N");
    // Worked example with --rows 10 and --shard 2/3: first = 1*10/3+1 = 4 and last = 2*10/3 = 6.
    // Shard 1/3 gives 1 to 3 and shard 3/3 gives 7 to 10, so consecutive shards meet with no gap
    // or overlap.
    slice.first = (k - 1) * f.rows / n + 1;
    slice.last = k * f.rows / n;
  } else if (f.first_row > 0) {
    // Here --rows is the slice's length, not the run's. Example: --first-row 101 --rows 50 gives
    // rows 101 to 150, with total 150 unless --run-rows is set; --run-rows 120 would throw.
    slice.first = f.first_row;
    slice.last = f.first_row + f.rows - 1;
    slice.total = f.run_rows > 0 ? f.run_rows : slice.last;
    if (slice.last > slice.total)
      throw std::runtime_error("--first-row: the slice ends after the run's last row");
  } else if (f.run_rows > 0) {
    // --run-rows on its own is rejected rather than ignored.
    throw std::runtime_error("--run-rows goes with --first-row");
  }
  return slice;
}

ExportSettings SettingsFromFlags(const ExportFlags& f, std::ostream& err) {
  // The automation source is read back by a check that needs tabs and no quotes: only the
  // delimited layout writes it.
  std::string key = f.layout.empty() ? (f.automation ? "delimited" : "csv") : f.layout;
  const LayoutInfo* layout = LayoutByKey(key);
  if (!layout)
    throw std::runtime_error("--layout: expected delimited, csv, fixed, sql, xml or jsonl");
  if (f.automation && layout->layout != ExportLayout::Delimited)
    throw std::runtime_error("--automation writes the delimited layout (tab, no quotes), not " +
                             key);
  ExportSettings s;
  s.layout = layout->layout;
  s.rows = f.rows;
  // RunExportCommand passes the whole run's row count, so this range applies to the run, not to
  // the slice.
  if (f.rows < 1 || f.rows > kMaxExportRows)
    throw std::runtime_error("--rows: expected 1 to 2147483646");
  // When both --header and --no-header are given, --no-header wins because it is applied last. The
  // automation and jsonl branches force the header off regardless.
  s.header = s.layout != ExportLayout::FixedWidth;  // the pages' starting states
  if (f.header) s.header = true;
  if (f.no_header) s.header = false;
  switch (s.layout) {
    case ExportLayout::Delimited:
      if (f.automation) {
        s.separator = "\t";
        s.text_delimiter = "";
        s.header = false;
        s.automation = true;
        break;
      }
      // The delimited layout has no defaults: both flags must be given explicitly.
      if (f.separator.empty() || f.text_delimiter.empty())
        throw std::runtime_error("delimited export needs --separator and --text-delimiter");
      s.separator = CharChoice(
          f.separator, "--separator",
          {{"comma", ","}, {"colon", ":"}, {"semicolon", ";"}, {"tab", "\t"}, {"none", ""}});
      s.text_delimiter = CharChoice(f.text_delimiter, "--text-delimiter",
                                    {{"double", "\""}, {"single", "'"}, {"none", ""}});
      break;
    case ExportLayout::Csv:
      // Example: --csv-separator with a double quote is refused while quoting is on, but accepted
      // with --no-csv-quote, because the text delimiter is then empty.
      s.separator = f.csv_separator.empty() ? "," : f.csv_separator;
      s.text_delimiter = f.no_csv_quote ? "" : "\"";
      if (s.separator.size() != 1)
        throw std::runtime_error("--csv-separator: expected one character");
      if (s.separator == s.text_delimiter)
        throw std::runtime_error("--csv-separator: the double quote encloses text values");
      break;
    case ExportLayout::FixedWidth:
      // Any value other than "right" first maps to Left, but the check that follows rejects
      // anything other than left or right.
      s.alignment = f.align == "right" ? Alignment::Right : Alignment::Left;
      if (f.align != "left" && f.align != "right")
        throw std::runtime_error("--align: expected left or right");
      break;
    case ExportLayout::Sql:
      if (f.table.empty() || f.field_quote.empty() || f.value_quote.empty())
        throw std::runtime_error("sql export needs --table, --field-quote and --value-quote");
      s.table = f.table;
      s.field_quote = QuoteChoice(f.field_quote, "--field-quote");
      s.value_quote = QuoteChoice(f.value_quote, "--value-quote");
      s.terminator = f.terminator;
      // This range is checked only for the sql layout; --every is ignored by the other layouts.
      if (f.every < 5 || f.every > 1000) throw std::runtime_error("--every: expected 5 to 1000");
      s.command_every = f.every;
      // A command line is written only when --command is non-empty; the text itself is copied
      // unchanged.
      s.sql_command = !f.command.empty();
      s.command = f.command;
      break;
    case ExportLayout::Xml:
      s.xml.whitespace = f.xml_strip ? WhitespaceRule::Strip : WhitespaceRule::Convert;
      // Only the first character of --xml-convert is used; an empty value falls back to '_'.
      s.xml.convert_char = f.xml_convert.empty() ? '_' : f.xml_convert[0];
      if (!ValidConvertChar(s.xml.convert_char))
        throw std::runtime_error("--xml-convert: a space cannot replace spaces");
      // An empty value or two double quotes both fall back to the default "\"?\"".
      s.xml.triple_quote = f.xml_triple.empty() || f.xml_triple == "\"\"" ? "\"?\"" : f.xml_triple;
      s.xml.range = !f.xml_no_range;
      s.xml.start = !f.xml_no_start;
      s.xml.stop = !f.xml_no_stop;
      s.xml.order = !f.xml_no_order;
      break;
    case ExportLayout::Jsonl:  // field names are the keys: no header line
      s.header = false;
      break;
  }
  (void)err;
  return s;
}

// Validation failures return 1 after one message. Exceptions thrown by SliceFromFlags and
// SettingsFromFlags are not caught here and leave the function.
int RunExportCommand(const ExportFlags& f, CliContext& ctx) {
  // From the start: a stop asked for while loading ends the run at once.
  InterruptGuard interrupt;
  const RowSlice slice = SliceFromFlags(f);
  // The settings are built for the whole run (rows = slice.total); the slice is chosen later
  // through env.first_row and env.last_row.
  ExportFlags whole = f;
  whole.rows = slice.total;
  ExportSettings settings = SettingsFromFlags(whole, ctx.err);
  auto profile = std::make_unique<DataProfile>();  // 2500 cells: keep it off the stack
  if (!LoadCliProfile(f.profile, *profile, ctx.err)) return 1;
  // Profile rows are 1-based. A blank width is allowed, and the first invalid one stops the run,
  // naming its row's field.
  for (int r = 1; r <= profile->RowCount(); ++r) {
    const std::string width = profile->Text(Col::Width, r);
    if (!profile->Cell(Col::Width, r).IsBlank() && !IsValidWidth(width)) {
      PrintMessage(ctx.err, CompletenessMessage(CompletenessCode::BadWidth).text + " (" +
                                profile->Text(Col::Name, r) + ": " + width + ")");
      return 1;
    }
  }
  // The same completeness check as the export window's, with the same messages.
  CellMarks marks;
  const CompletenessCode code =
      ProfileCompleteness(*profile, SystemRegional().Read(), marks, CompletenessFor::Export);
  if (code != CompletenessCode::Complete) {
    PrintMessage(ctx.err, CompletenessMessage(code).text);
    return 1;
  }
  // The return inside the loop means only the first gap is printed.
  if (settings.layout == ExportLayout::FixedWidth)
    for (const auto& gap : FixedTableGaps(FixedTableOf(ExportColumns(*profile)))) {
      PrintMessage(ctx.err, gap);
      return 1;
    }
  UseProfileTextObjects(f.profile, ctx.settings_file, f.restart_text_objects);
  // The text objects' shortage question is answered by --yes; every box is printed.
  ScriptedPrompter prompter;
  // Exactly one scripted answer is queued: Yes with --yes, otherwise No.
  prompter.answers = {f.yes ? Answer::Yes : Answer::No};
  // The progress total is the slice length, clamped at 0. For example --rows 2 --shard 1/3 gives
  // first 1 and last 0, so the total is 0.
  TerminalProgress progress(ctx.err, std::max<std::int64_t>(slice.last - slice.first + 1, 0));
  ExportEnvironment env;
  env.first_row = slice.first;
  env.last_row = slice.last;
  env.prompter = &prompter;
  env.on_rows = [&progress](std::int64_t rows) { progress.SetRows(rows); };
  env.input_files = {f.profile};  // the text objects' files come with the export
  // Only log lines written after this mark, that is during the export, are printed below.
  std::size_t log_before = LogMark();
  ExportResult result = ExportToFile(*profile, settings, f.output, progress, env);
  progress.Done();
  // Messages come out in a fixed order: prompter boxes, log, open error, stop notice, general
  // error, then each cell error.
  for (const auto& shown : prompter.shown) PrintMessage(ctx.err, shown.text);
  PrintLogSince(ctx.err, log_before);
  if (!result.open_error.empty()) PrintMessage(ctx.err, result.open_error);
  if (result.stopped)
    PrintMessage(ctx.err, std::string(kStoppedCreatingData) + " (" + std::to_string(result.rows) +
                              " rows kept in " + f.output + ")");
  if (!result.error.empty()) PrintMessage(ctx.err, result.error);
  for (const auto& e : result.cell_errors) PrintMessage(ctx.err, e);
  // A stopped run whose file was still written falls through to return 0 after the stop notice.
  if (!result.written) {
    PrintMessage(ctx.err, kNotWrittenMessage);
    return InterruptGuard::Interrupted() ? 130 : 1;
  }
  return 0;
}

}  // namespace

void AddExportCommands(CliApp& cli) {
  // The flags live in a shared_ptr so the option bindings and the runner lambda both point at
  // storage that outlives this function.
  auto f = std::make_shared<ExportFlags>();
  CLI::App* e = cli.AddCommand("export", "Write generated rows of a profile straight to a file",
                               [f](CliContext& ctx) { return RunExportCommand(*f, ctx); });
  e->add_option("PROFILE", f->profile, "Profile file (.qzd or .qzo)")->required();
  e->add_option("-o,--output", f->output, "File to write (- for standard output)")->required();
  e->add_option("--rows", f->rows, "Number of data rows (1 to 2147483646)")
      ->required()
      ->transform(Decimal());
  e->add_option("--layout", f->layout,
                "delimited, csv (default), fixed, sql, xml or jsonl; --automation: delimited");
  e->add_option("--separator", f->separator,
                "Delimited: comma, colon, semicolon, tab, none or one character");
  e->add_option("--text-delimiter", f->text_delimiter,
                "Delimited: double, single, none or one character");
  e->add_option("--csv-separator", f->csv_separator, "CSV: separator character (default ,)");
  e->add_flag("--no-csv-quote", f->no_csv_quote, "CSV: text values without double quotes");
  e->add_flag("--header", f->header, "Write the header row");
  e->add_flag("--no-header", f->no_header, "Write no header row");
  e->add_option("--align", f->align, "Fixed width: left (default) or right");
  e->add_option("--table", f->table, "SQL: table name");
  e->add_option("--field-quote", f->field_quote, "SQL: none, single or double");
  e->add_option("--value-quote", f->value_quote, "SQL: none, single or double");
  e->add_option("--terminator", f->terminator, "SQL: text after each statement");
  e->add_option("--command", f->command, "SQL: command line inserted every --every rows");
  e->add_option("--every", f->every, "SQL: rows between command lines (5 to 1000, default 50)")
      ->transform(Decimal());
  e->add_option("--shard", f->shard,
                "K/N: only the rows of the K-th of N shards of the run; the shards' files "
                "one after the other are the whole run's file");
  e->add_option("--first-row", f->first_row,
                "Only --rows rows from this row of the run (the same rows the whole run "
                "writes there)")
      ->transform(Decimal());
  e->add_option("--run-rows", f->run_rows,
                "With --first-row: the rows of the whole run (default: to the slice's end)")
      ->transform(Decimal());
  e->add_flag("--yes", f->yes, "Answer Yes when text objects have fewer lines than rows");
  e->add_flag("--restart-text-objects", f->restart_text_objects,
              "Text objects start again after their last value (default: the setting)");
  e->add_flag("--automation", f->automation,
              "Automation source: data-file header, tab separated, no quotes");
  e->add_flag("--xml-strip", f->xml_strip, "XML: remove spaces from field names");
  e->add_option("--xml-convert", f->xml_convert, "XML: character replacing spaces (default _)");
  e->add_option("--xml-triple", f->xml_triple, "XML: text replacing three double quotes");
  e->add_flag("--xml-no-range", f->xml_no_range, "XML: leave out AttributeRange");
  e->add_flag("--xml-no-start", f->xml_no_start, "XML: leave out AttributeStart");
  e->add_flag("--xml-no-stop", f->xml_no_stop, "XML: leave out AttributeStop");
  e->add_flag("--xml-no-order", f->xml_no_order, "XML: leave out AttributeOrder");

  // The file path is shared the same way between the FILE option and the crc runner.
  auto file = std::make_shared<std::string>();
  CLI::App* crc = cli.AddCommand("crc", "Print a file's CRC-32", [file](CliContext& ctx) {
    std::string crc = FileCrc32(*file);
    // Failure is recognised from the returned string itself rather than from an exception, and
    // leads to exit 1.
    if (IsCrcFailure(crc)) {
      ctx.err << "quintara-cli: Error getting CRC value for " << *file << "\n";
      return 1;
    }
    ctx.out << crc << "\n";
    return 0;
  });
  crc->add_option("FILE", *file, "File")->required();
}

}  // namespace qz
