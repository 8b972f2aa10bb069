/*
 * Turns bcp and SQL*Loader settings into a CommandLine: a program, an argument list and a display
 * form for showing the command. BuildBcpCommand first validates through CheckBcpSettings, then
 * adds switches with a mark chosen by the bcp flavour and version. It keeps the real password only
 * in args, while Display shows a masked copy from shown_args. BuildSqlLoaderCommand checks
 * SqlLoaderSettingsValid and passes the password on standard input instead of in the arguments.
 */
#include "bulkcopy/bulk_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/ascii_case.h"

namespace qz {

namespace {

bool NeedsQuotes(const std::string& text) {
  // An empty argument must still show as one, so it is quoted as ''.
  if (text.empty()) return true;
  return !std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
  });
}

std::string Quoted(const std::string& text) {
  if (!NeedsQuotes(text)) return text;
  std::string out = "'";
  // Shell-style quoting: each ' closes the quote, adds an escaped quote and reopens it, so it's
  // becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Collects switches with the version's switch character.
class Switches {
 public:
  Switches(CommandLine& cl, char mark) : cl_(cl), mark_(mark) {}
  void Add(char letter) { cl_.args.push_back(std::string(1, mark_) + letter); }
  // bcp takes a switch and its value as one argument ("-m10"); the value may be empty.
  void Add(char letter, const std::string& value) {
    cl_.args.push_back(std::string(1, mark_) + letter + value);
  }
  void Add(char letter, int value) { Add(letter, std::to_string(value)); }
  void Secret(char letter, const std::string& value) {
    // The masked form is keyed by the index the following Add will use, so it must be recorded
    // before Add pushes the real value.
    cl_.shown_args[cl_.args.size()] = std::string(1, mark_) + letter + kMaskedSecret;
    Add(letter, value);
  }

 private:
  CommandLine& cl_;
  char mark_;
};

}  // namespace

std::string CommandLine::Display() const {
  std::string out = Quoted(program);
  for (std::size_t i = 0; i < args.size(); ++i) {
    out += ' ';
    const auto shown = shown_args.find(i);
    // Masked entries replace the real argument only in the shown text; args still carries it to
    // the program.
    out += shown != shown_args.end() ? shown->second : Quoted(args[i]);
  }
  return out;
}

std::string CheckBcpSettings(BcpSettings& s) {
  // view and query are emptied on every call, before any check and whatever the result.
  s.view.clear();
  s.query.clear();
  if (s.direction == BcpDirection::NotAssigned) return kBcpNoDirectionMessage;
  // Every listed text must be set. first_row may be 0 but not above last_row, and packet_size must
  // lie in 512..65535.
  const bool valid = !s.database.empty() && !s.server.empty() && !s.table.empty() &&
                     !s.owner.empty() && s.max_errors != 0 && !s.format_file.empty() &&
                     !s.data_file.empty() && !s.error_file.empty() && s.first_row >= 0 &&
                     s.first_row <= s.last_row && s.packet_size > 511 && s.packet_size <= 65535 &&
                     s.copy_operation == 0 && !EffectiveFieldSeparator(s).empty() &&
                     !EffectiveRowTerminator(s).empty() && !s.input_file.empty() &&
                     !s.output_file.empty() && !s.login.empty() && !s.password.empty() &&
                     s.batch_size > 0;
  return valid ? std::string() : std::string(kBcpInvalidMessage);
}

bool IsFreeBcp(const std::string& program_path) {
  const std::string name = AsciiLower(std::filesystem::path(program_path).filename().string());
  // Compares the file name in lower case by prefix, so "FreeBCP.exe" and "freebcp" both count, but
  // a folder named freebcp does not.
  return name.rfind("freebcp", 0) == 0;
}

std::optional<CommandLine> BuildBcpCommand(BcpSettings& s, std::string& message) {
  message = CheckBcpSettings(s);
  if (!message.empty()) return std::nullopt;
  const bool free_bcp = IsFreeBcp(s.bcp_path);
  // freebcp and version "7.0" take "-" switches; any other version takes "/".
  const bool v7 = free_bcp || s.VersionText() == "7.0";
  CommandLine cl;
  cl.program = s.bcp_path;
  cl.args.push_back(s.database + "." + s.owner + "." + s.table);
  // Both directions name the data file: bcp cannot copy out without one.
  cl.args.push_back(s.direction == BcpDirection::In ? "in" : "out");
  cl.args.push_back(s.data_file);
  Switches sw(cl, v7 ? '-' : '/');
  sw.Add('m', s.max_errors);
  sw.Add('f', s.format_file);
  sw.Add('e', s.error_file);
  sw.Add('F', s.first_row);
  sw.Add('L', s.last_row);
  sw.Add('b', s.batch_size);
  sw.Add('n');
  sw.Add('t', EffectiveFieldSeparator(s));
  sw.Add('r', EffectiveRowTerminator(s));
  sw.Add('i', s.input_file);
  sw.Add('o', s.output_file);
  sw.Add('U', s.login);
  sw.Secret('P', s.password);
  sw.Add('S', s.server);
  if (free_bcp) {
    // freebcp: packet size is -A; it has no quoted-identifier, trusted, regional or
    // keep-nulls switches (-T is its text size) and takes a character set, not a code page.
    sw.Add('A', s.packet_size);
    const bool numeric_page =
        !s.code_page.empty() && std::all_of(s.code_page.begin(), s.code_page.end(),
                                            [](unsigned char c) { return std::isdigit(c); });
    // A numeric code page such as 1252 becomes "-CCP1252"; any other code page is left out.
    if (numeric_page) sw.Add('C', "CP" + s.code_page);
    if (s.table_lock || s.check_constraints) {
      std::string hint = s.table_lock ? "TABLOCK" : "";
      // With both flags set the hint is "TABLOCK,CHECK_CONSTRAINTS"; with only one set, it is just
      // that name.
      if (s.check_constraints) hint += std::string(hint.empty() ? "" : ",") + "CHECK_CONSTRAINTS";
      sw.Add('h', hint);
    }
    return cl;
  }
  // Other versions get only the packet size after the common switches; the remaining switches are
  // added for "7.0" alone.
  sw.Add('a', s.packet_size);
  if (s.VersionText() == "7.0") {
    if (s.quoted_identifiers) sw.Add('q');
    sw.Add('C', s.code_page);
    if (s.trusted) sw.Add('T');
    if (s.regional) sw.Add('R');
    if (s.keep_nulls) sw.Add('k');
    if (s.table_lock || s.check_constraints) sw.Add('h', s.Hint());
  }
  return cl;
}

bool SqlLoaderSettingsValid(const OracleSettings& s) {
  // Only this exact combination passes: output type "Delimited" or "Fixed", discards and load
  // "all", skip 0, errors above 0, rows "Conventional path 64", a nonzero read size, and the user
  // id and every file name set.
  return (s.output_type == "Delimited" || s.output_type == "Fixed") && !s.user_id.empty() &&
         !s.control_file.empty() && !s.log_file.empty() && !s.bad_file.empty() &&
         !s.data_file.empty() && !s.discard_file.empty() && s.discards == "all" && s.skip == 0 &&
         s.load == "all" && s.errors > 0 && s.rows == "Conventional path 64" &&
         !s.param_file.empty() && s.read_size != 0;
}

std::optional<CommandLine> BuildSqlLoaderCommand(const OracleSettings& s) {
  if (!SqlLoaderSettingsValid(s)) return std::nullopt;
  CommandLine cl;
  cl.program = s.loader_path;
  cl.args.push_back(s.UserName());
  // The password goes to standard input with a newline, so it never appears in args or in Display.
  if (!s.Password().empty()) cl.standard_input = s.Password() + "\n";
  const auto yes_no = [](bool on) { return std::string(on ? "True" : "False"); };
  const auto first_letter_true = [](const std::string& text) {
    // Any text whose first letter is t or T counts as true, e.g. "true" or "Tx"; empty or other
    // text gives "False".
    return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'T';
  };
  const std::pair<const char*, std::string> options[] = {
      {"control", s.control_file},
      {"log", s.log_file},
      {"bad", s.bad_file},
      {"data", s.data_file},
      {"discard", s.discard_file},
      {"discardmax", s.discards},
      {"skip", std::to_string(s.skip)},
      {"load", s.load},
      {"errors", std::to_string(s.errors)},
      {"rows", s.rows},
      {"bindsize", s.bind},
      {"silent", s.silent},
      {"direct", yes_no(first_letter_true(s.direct))},
      {"parfile", s.param_file},
      {"parallel", yes_no(first_letter_true(s.parallel))},
      {"readsize", std::to_string(s.read_size)},
      {"skip_unusable_indexes", yes_no(s.skip_unusable_indexes)},
      {"skip_index_maintenance", yes_no(s.skip_index_maintenance)},
      {"commit_discontinued", yes_no(s.commit_discontinued)},
  };
  // Each option becomes one keyword=value argument after the user name, in the table's order, with
  // its value passed unchanged.
  for (const auto& [keyword, value] : options)
    cl.args.push_back(std::string(keyword) + "=" + value);
  return cl;
}

}  // namespace qz
