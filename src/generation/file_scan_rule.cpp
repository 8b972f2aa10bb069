// The scan rule's cells and the entry text of one file.
#include <algorithm>

#include "generation/date_format.h"
#include "generation/file_scan.h"

namespace qz {

namespace {

// Turns every backslash into a forward slash, so a folder rule written with backslashes still
// splits on '/' in ReadScanRule.
std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// "*.*" when the mask part holds it, else "*" + its extension ("*" when it has none).
std::string NormalMask(const std::string& part) {
  // A "*.*" anywhere in the part wins. Otherwise the last dot decides: "data.old.txt" gives
  // "*.txt", and "readme" gives "*".
  if (part.find("*.*") != std::string::npos) return "*.*";
  std::size_t dot = part.rfind('.');
  std::string mask = "*";
  if (dot != std::string::npos) mask.append(part, dot, std::string::npos);
  return mask;
}

// Reads one octal digit at a fixed position of the range text, with 0 for a short text or any
// other character. For example, "1|5|;|3" gives file options 5 and other options 3.
int Digit(const std::string& range, std::size_t pos) {
  if (pos >= range.size()) return 0;
  char c = range[pos];
  return c >= '0' && c <= '7' ? c - '0' : 0;
}

}  // namespace

ScanRule ReadScanRule(const std::string& format, const std::string& range) {
  ScanRule rule;
  rule.short_names = !range.empty() && range[0] == '1';
  rule.file_options = Digit(range, 2);
  rule.separator = range.size() > 4 ? range[4] : '\0';
  rule.other_options = Digit(range, 6);
  // The drive form: drive names joined by bars, then a doubled bar, then the mask. The mask is
  // whatever follows the last bar.
  if (format.find('|') != std::string::npos) {
    std::size_t last = format.rfind('|');
    rule.mask = NormalMask(format.substr(last + 1));
    std::size_t pos = 0;
    // Collects the pieces between bars up to the last bar. For "C:|D:||*.txt", last is 6, so "C:"
    // and "D:" are kept, and the loop stops when pos reaches 6.
    while (pos < last) {
      std::size_t bar = format.find('|', pos);
      std::string drive = format.substr(pos, bar - pos);
      if (drive.empty()) break;  // the "|" that ends the drive list
      rule.drives.push_back(drive);
      pos = bar + 1;
    }
    return rule;
  }
  // The folder form: the last slash splits folder from mask. For example, "C:\Data\*.csv" becomes
  // folder "C:/Data", then "/Data" once the drive letter goes, with mask "*.csv".
  std::string text = Slashed(format);
  std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return rule;  // no drives and no folder: nothing to scan
  rule.folder_form = true;
  rule.folder = text.substr(0, slash);
  // An older rule's drive letter: the folder is read from the root file system.
  if (rule.folder.size() >= 2 && rule.folder[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(rule.folder[0])))
    rule.folder.erase(0, 2);
  if (rule.folder.empty()) rule.folder.push_back('/');
  rule.mask = NormalMask(text.substr(slash + 1));
  return rule;
}

std::string ScanFolderFormat(const std::string& folder, const std::string& mask) {
  if (!folder.empty() && folder.back() == '/') return folder + mask;
  return folder + "/" + mask;
}

// For {"C:","D:"} and "*.txt" this gives "C:|D:||*.txt". The doubled bar marks the end of the
// drive list for ReadScanRule.
std::string ScanDriveFormat(const std::vector<std::string>& drives, const std::string& mask) {
  std::string s;
  for (const std::string& d : drives) s += d + "|";
  return s + "|" + mask;
}

// Writes the fields in the order ReadScanRule reads them. With no separator, nothing is written
// between the second and third bars.
std::string ScanRangeText(bool short_names, int file_options, char separator, int other_options) {
  std::string s = short_names ? "1|" : "0|";
  s += std::to_string(file_options) + "|";
  if (separator) s += separator;
  return s + "|" + std::to_string(other_options);
}

// "*.txt" gives "txt". "*.*" and an extensionless "*" both give an empty extension.
std::string MaskExtension(const std::string& mask) {
  if (mask == "*.*") return {};
  std::size_t dot = mask.rfind('.');
  return dot == std::string::npos ? std::string() : mask.substr(dot + 1);
}

// Unpacks the rule's two option digits into separate flags, bit by bit.
ScanOptions ScanOptionsOf(const ScanRule& rule, std::int64_t limit) {
  ScanOptions o;
  o.mask = rule.mask;
  o.short_names = rule.short_names;
  o.date_time = rule.file_options & kScanDateTime;
  o.size = rule.file_options & kScanSize;
  o.attributes = rule.file_options & kScanAttributes;
  o.upper_case = rule.other_options & kScanUpperCase;
  o.include_path = rule.other_options & kScanIncludePath;
  o.recurse = rule.other_options & kScanRecurse;
  o.separator = rule.separator;
  o.limit = limit;
  return o;
}

// Builds one listing line: the path if asked for, then the name, then date and time, size and
// attributes in that order. Each field added after the name is preceded by the separator.
std::string ComposeScanEntry(const std::string& folder, const std::string& name,
                             const ScanFileFacts& facts, const ScanOptions& options,
                             const FormatSet& formats) {
  std::string entry;
  if (options.include_path) {
    entry = folder;
    if (entry.empty() || entry.back() != '/') entry += '/';
  }
  entry += name;
  // With a zero separator, the fields run straight on from one another.
  auto sep = [&] {
    if (options.separator) entry += options.separator;
  };
  if (options.date_time) {
    sep();
    DayAndTime dt = SplitDateTime(facts.modified);
    std::string pattern(ShortDatePattern(options.date_order));
    // The long time pattern is added only when the split value's ms field is non-zero; otherwise
    // only the date is written.
    if (dt.ms != 0) {
      pattern += ' ';
      pattern += LongTimePattern(formats);
    }
    FormatDateTimeTo(entry, facts.modified, pattern, formats);
  }
  if (options.size) {
    sep();
    entry += std::to_string(facts.size);
  }
  // With neither flag set, the attribute field and its separator are left out. A file with both
  // flags gets "RH".
  if (options.attributes && (facts.read_only || facts.hidden)) {
    sep();
    if (facts.read_only) entry += 'R';
    if (facts.hidden) entry += 'H';
  }
  // Case folding is ASCII only and covers the whole entry, including the path and the formatted
  // date. With upper_case off, every capital is lowered.
  for (char& c : entry) {
    if (options.upper_case && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!options.upper_case && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return entry;
}

namespace {
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool Match(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with one backtrack point for the last "*".
  std::size_t n = 0, m = 0, star = std::string_view::npos, after = 0;
  while (n < name.size()) {
    // '?' takes any one character. Other characters are compared case-insensitively, and only
    // ASCII letters fold.
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      after = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++after;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}
}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  // These two masks accept every name without matching, so "*.*" also takes names that have no
  // dot.
  if (mask == "*.*" || mask == "*") return true;
  return Match(name, mask);
}

}  // namespace qz
