#!/usr/bin/env bash
# Quintara restructure: windows into the GUI wing and readable names.
#
# Run from the repository root, on whatever tree is there (new files included: every change is
# made by pattern over all files, never over a list of call sites). Re-running it is harmless:
# a step that finds nothing to do changes nothing.
#
#   restructure.sh [--commit] [STEP...]
#
# Steps (default: all, in this order):
#   gui      every src/<area>/forms/* moves to src/gui/<area>/; include paths follow
#   files    files named for what they hold (core sources and window files)
#   names    DataType, FieldFacts (snake_case members), LargeNumber, Crc32Calc, ExportReport
#   windows  readable window class names; the original names stay as objectName;
#            docs/windows.md lists window -> class -> file -> objectName
# --commit   commit each step that changed something, with its own message
#
# Only C++ identifiers, file names and include paths change: text in double quotes (captions,
# messages, stored keys, objectNames) is never touched. Touched C++ files are laid out again
# with clang-format (release 14 when present).
set -euo pipefail

die() { echo "restructure: $*" >&2; exit 1; }
[[ -f CMakeLists.txt && -d src && -e .git ]] || die "run it from the repository root"

COMMIT=0
STEPS=()
for a in "$@"; do
  case "$a" in
    --commit) COMMIT=1 ;;
    gui|files|names|windows) STEPS+=("$a") ;;
    all) STEPS+=(gui files names windows) ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) die "unknown step '$a' (gui, files, names, windows, all)" ;;
  esac
done
((${#STEPS[@]})) || STEPS=(gui files names windows)

CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TOUCHED=$WORK/touched
: >"$TOUCHED"

# ---------------------------------------------------------------------------------------------
# The renames. Window classes: original name | C++ class | what the window is.
cat >"$WORK/windows.map" <<'EOF'
TVKV2|MainWindow|the main window: the profile grid, its menus and tool bars
TErrorForm|ErrorLogWindow|the error log
THelpForm|HelpWindow|the help topics
TSplashForm|SplashWindow|the start-up splash
TMemoryForm|MemoryWindow|the memory estimate of a build
TBuildingForm|BuildWindow|the build grid: the made rows, their edits and exports
TSortOrderForm|SortOrderDialog|the build grid's sort order
TTrimForm|TrimDialog|the build grid's trim
TAdvFind|GridFindDialog|the build grid's find
TReplaceForm|GridReplaceDialog|the build grid's replace
TBCPFormat|BcpFormatDialog|the bcp format file
TSeparatorForm|SeparatorDialog|the bulk copy separators
TServerForm|BulkLoaderDialog|the bcp and SQL*Loader settings and commands
TADOForm|DataObjectsWindow|the DataObjects window: connection, object tree, pump
TStatusForm|AutomationWindow|the automation window
TDataView|DataViewWindow|one table's data in a grid
TPassiveFields|PassiveFieldsDialog|the Passive-mode field editor
TSPForm|StoredProcedureWindow|the stored procedure browser
TConnEditForm|ConnectionEditDialog|the connection string editor
TFieldsForm|FieldDatatypeDialog|the Active-mode field datatype dialog
TDTForm|DatatypeTableWindow|the datatype cross-reference
TADOExp|TableExportDialog|a table's export
TInsSQL|TableInsertSqlDialog|a table's SQL INSERT export
TSQLInsert|SqlInsertDialog|the build grid's SQL INSERT export
TSearchDialog|TextSearchDialog|find and replace inside the text editor
TTextSR|TextEditorWindow|the plain-text editor of export files
TRF|ReportWindow|the export report
TZipForm|ZipDialog|the zip of export files
TSSForm|SpreadsheetExportDialog|the spreadsheet export
TWPExportForm|DocumentExportDialog|the document export
TExporter|TextExportDialog|the build grid's text export wizard
TDirectIO|DirectExportWizard|the direct export wizard
TChartForm|ChartWindow|the line chart of data values
TLVForm|CryptoTextViewer|the crypto table's text viewer
TCryptoForm|CryptoWindow|the Ascii cryptography data table
TIntegerFormatz|IntegerFormatDialog|the integer format
TFraction|FractionDialog|the fraction format
TCreditCard|CreditCardDialog|the credit card format
TLargeNo|LargeNumberDialog|the large number format
TNumbToWordForm|NumberWordsDialog|the numbers-in-words format
TCharFormatz|CharFormatDialog|the character format
TLogicalFormatz|LogicalFormatDialog|the logical format
THexFormatz|HexFormatDialog|the hexadecimal format
TBinaryFormatz|BinaryFormatDialog|the binary format
TBitFormatz|BitFormatDialog|the bit format
TRoman|RomanNumeralDialog|the Roman numeral format
TScanForm|ScanDialog|the file scan
TScientificFormatz|ScientificFormatDialog|the scientific format
TTreeForm|VariviroWindow|the variviro trees
TISOForm|IsoDateDialog|the ISO date format
TDateTimeFormatz|DateTimeFormatDialog|the date-time format
TTimeFormatz|TimeFormatDialog|the time format
TMixedFormatz|MixedFormatDialog|the mixed format
TNumberFormatz|NumberFormatDialog|the number format
TCData|CountryMaskDialog|a country mask
TDateFormatz|DateFormatDialog|the date format
TTObjForm|TextObjectDialog|the text object data
TProF|ProgressWindow|the progress of a long run
TInsertRowForm|InsertRowDialog|the profile's row insert
TMergeForm|MergeWindow|the profile merge
TWidthForm|WidthDialog|the column width
TFormatSetEditor|FormatSetEditor|the format set editor
TOptionsForm|OptionsWindow|the options
TConfigForm|SettingsOverviewDialog|the settings overview
EOF

# Core types: original | readable name (TLargeNo is also a window: the window map wins in
# window files, this one everywhere else).
cat >"$WORK/names.map" <<'EOF'
TSelectTypez|DataType
TMyRec|FieldFacts
TLargeNo|LargeNumber
TCRC32Calc|Crc32Calc
TVKReport|ExportReport
EOF

# Accessors that would share their name with the class they return: old type | old | new.
cat >"$WORK/accessors.map" <<'EOF'
TVKV2|MainWindow|Main
TErrorForm|ErrorLogWindow|ErrorLogView
THelpForm|HelpWindow|Help
TProF|ProgressWindow|RunProgress
EOF

# Files: old base name | new base name (.h and .cpp alike; found anywhere under src/).
cat >"$WORK/files.map" <<'EOF'
creditc|credit_cards
frac_conv|fractions
num2words|number_words
romans|roman_numerals
large_no|large_number
pump_command|db_pump_command
bcp_format_form|bcp_format_dialog
separator_form|separator_dialog
server_form|bulk_loader_dialog
ado_form|data_objects_window
ado_form_pump|data_objects_window_pump
status_form|automation_window
data_view|data_view_window
passive_fields|passive_fields_dialog
sp_form|stored_procedure_window
conn_edit_form|connection_edit_dialog
fields_form|field_datatype_dialog
dt_form|datatype_table_window
sql_insert_form|sql_insert_dialog
text_sr|text_editor_window
report_form|report_window
zip_form|zip_dialog
office_forms|office_export_dialogs
text_exporter|text_export_dialog
direct_io|direct_export_wizard
direct_io_pages|direct_export_wizard_pages
chart_form|chart_window
mask_dialog|country_mask_dialog
text_object_form|text_object_dialog
options_form|options_window
config_form|settings_overview_dialog
EOF

# ---------------------------------------------------------------------------------------------
# The rewriter: renames outside string literals, per file; prints each file it changed.
cat >"$WORK/rewrite.pl" <<'PERL'
use strict;
use warnings;

my ($mode, $mapfile, @files) = @ARGV;
my (@pairs, %acc);
open(my $mf, '<', $mapfile) or die "$mapfile: $!";
while (<$mf>) {
  chomp;
  next if /^\s*(#|$)/;
  push @pairs, [split /\|/];
}
close $mf;
my %window_map;
if ($ENV{WINDOW_MAP}) {
  open(my $w, '<', $ENV{WINDOW_MAP}) or die "$ENV{WINDOW_MAP}: $!";
  while (<$w>) {
    chomp;
    next if /^\s*(#|$)/;
    my ($o, $n) = split /\|/;
    $window_map{$o} = $n;
  }
  close $w;
}

# A C++ file split into code and literal pieces; $code->(text) rewrites code, comments too
# (quoted text inside a comment stays as it is).
sub outside_literals {
  my ($text, $code, $md) = @_;
  my $lit = $md
    ? qr/"(?:[^"\\\n]|\\.)*"/
    : qr/R"([^(\s"]{0,16})\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|(?<![\w'])'(?:[^'\\\n]|\\.){1,4}'|\/\/[^\n]*|\/\*.*?\*\//s;
  my ($out, $last) = ('', 0);
  while ($text =~ /$lit/g) {
    my ($s, $e) = ($-[0], $+[0]);
    my $piece = substr($text, $s, $e - $s);
    $out .= $code->(substr($text, $last, $s - $last));
    if ($piece =~ m{^(//|/\*)}) {
      # Comments: rename, but keep quoted captions inside them.
      my @bits = split /("(?:[^"\\\n]|\\.)*")/, $piece;
      $out .= join '', map { /^"/ ? $_ : $code->($_) } @bits;
    } else {
      $out .= $piece;
    }
    $last = $e;
  }
  return $out . $code->(substr($text, $last));
}

sub window_file { my $f = shift; return $f =~ m{(^|/)forms/|(^|/)src/gui/|^tests/gui/}; }

for my $f (@files) {
  next unless -f $f;
  open(my $in, '<', $f) or die "$f: $!";
  local $/;
  my $text = <$in>;
  close $in;
  my $was = $text;
  my $md = $f =~ /\.md$/;
  my $cpp = $f =~ /\.(h|cpp)$/;

  if ($mode eq 'ids') {
    # Without WINDOW_MAP: the core names. With it: the window names (window files only for
    # TLargeNo, which names both a core type and a window). forms::TLargeNo is always the window.
    my $win = window_file($f);
    my %to = map { $_->[0] => $_->[1] } @pairs;
    my $dialog;
    if ($ENV{WINDOW_MAP}) {
      %to = %window_map;
      $dialog = $to{TLargeNo};
      delete $to{TLargeNo} unless $win;
    } else {
      delete $to{TLargeNo} if $win;
    }
    my $alt = join '|', map { quotemeta } sort { length($b) <=> length($a) } keys %to;
    my $code = sub {
      my $s = shift;
      $s =~ s/\bforms::TLargeNo\b/forms::$dialog/g if defined $dialog;
      $s =~ s/(?<!forms::)\b($alt)(Test)?\b/$to{$1} . ($2 \/\/ '')/ge;
      return $s;
    };
    $text = outside_literals($text, $code, $md) if $cpp || $md;
  } elsif ($mode eq 'members') {
    # FieldFacts' members in snake_case: declarations inside the struct and every member access.
    my @m = map { $_->[0] } @pairs;
    my %to = map { $_->[0] => $_->[1] } @pairs;
    my $alt = join '|', @m;
    my $code = sub {
      my $s = shift;
      $s =~ s/(\.|->)($alt)\b(?!\s*\()/$1$to{$2}/g;
      return $s;
    };
    $text = outside_literals($text, $code, 0) if $cpp;
    $text =~ s{(struct (?:TMyRec|FieldFacts) \{.*?\n\};)}{
      my $body = $1; $body =~ s/(\s)($alt)(\s*(?:=|;|\{))/$1$to{$2}$3/g; $body
    }se;
  } elsif ($mode eq 'accessors') {
    # type|old|new: a declaration returning the type, and every call through . or ->.
    for my $p (@pairs) {
      my ($type, $old, $new) = @$p;
      $text =~ s/(\.|->)$old\(\)/$1$new()/g;
      $text =~ s/^(.*\b$type\b.*)$/my $l = $1; $l =~ s{(\s|::)$old\(}{$1$new(}g; $l/gme;
    }
  } elsif ($mode eq 'paths') {
    # old|new base names of files: include paths and every mention of the file.
    for my $p (@pairs) {
      my ($old, $new) = @$p;
      $text =~ s/(?<![\w.-])\Q$old\E\.(h|cpp)\b/$new.$1/g;
    }
  } elsif ($mode eq 'gui') {
    # src/<area>/forms/x -> src/gui/<area>/x in include paths and mentions; tests stay put.
    my $areas = join '|', map { $_->[0] } @pairs;
    $text =~ s{(?<![\w.-])src/($areas)/forms/}{src/gui/$1/}g;
    $text =~ s{(?<![\w/.-])($areas)/forms/(?=[\w.*]+\b)}{gui/$1/}g if $cpp;
    $text =~ s{^(#include ")($areas)/forms/}{$1gui/$2/}gm;
  }

  if ($text ne $was) {
    open(my $o, '>', $f) or die "$f: $!";
    print $o $text;
    close $o;
    print "$f\n";
  }
}
PERL

# ---------------------------------------------------------------------------------------------
tracked_or_new() {  # the repository's files (tracked and new, not ignored) under the given paths
  git ls-files -co --exclude-standard -- "$@" | sort -u | while read -r f; do [[ -f $f ]] && echo "$f"; done
}
cpp_files() { tracked_or_new src tests bench | grep -E '\.(h|cpp)$' || true; }
text_files() {
  { cpp_files; tracked_or_new . | grep -E '(\.md|\.cmake|CMakeLists\.txt|\.sh|\.py)$|^scripts/|^\.ci/' || true; } |
    grep -v '^tests/.*/golden/' | sort -u
}
rewrite() {  # rewrite MODE MAP FILES...
  local mode=$1 map=$2
  shift 2
  (($#)) || return 0
  perl "$WORK/rewrite.pl" "$mode" "$map" "$@" >>"$TOUCHED"
}
move() {  # git mv for tracked files, mv for new ones
  local from=$1 to=$2
  [[ -e $from && ! -e $to ]] || return 0
  mkdir -p "$(dirname "$to")"
  if git ls-files --error-unmatch -- "$from" >/dev/null 2>&1; then git mv -- "$from" "$to"; else mv -- "$from" "$to"; fi
  echo "$to" >>"$TOUCHED"
}
relayout() {
  [[ -n $CLANG_FORMAT ]] || { echo "restructure: no clang-format, layout not checked" >&2; return 0; }
  local files
  files=$(sort -u "$TOUCHED" | grep -E '\.(h|cpp)$' | while read -r f; do [[ -f $f ]] && echo "$f"; done || true)
  [[ -z $files ]] || echo "$files" | xargs "$CLANG_FORMAT" -i
  : >"$TOUCHED"
}
commit_step() {  # commit_step MESSAGE
  relayout
  ((COMMIT)) || return 0
  local paths=() p
  for p in src tests bench cmake docs README.md CMakeLists.txt; do [[ -e $p ]] && paths+=("$p"); done
  git add -A -- "${paths[@]}"
  if git diff --cached --quiet; then echo "restructure: $STEP: nothing to commit"; return 0; fi
  git commit -q -m "$1"
  echo "restructure: $STEP committed $(git rev-parse --short HEAD)"
}

# ---------------------------------------------------------------------------------------------
step_gui() {
  local areas=() d area f
  for d in src/*/forms; do [[ -d $d ]] && areas+=("$(basename "$(dirname "$d")")"); done
  # Areas already moved still get their include paths corrected.
  for d in src/gui/*/; do [[ -d $d ]] && areas+=("$(basename "$d")"); done
  ((${#areas[@]})) || { echo "restructure: gui: no windows found"; return 0; }
  printf '%s\n' "${areas[@]}" | sort -u >"$WORK/areas.map"
  for d in src/*/forms; do
    [[ -d $d ]] || continue
    area=$(basename "$(dirname "$d")")
    while read -r f; do move "$f" "src/gui/$area/${f#"$d"/}"; done < <(find "$d" -type f | sort)
    find "$d" -depth -type d -empty -delete
  done
  mapfile -t files < <(text_files)
  rewrite gui "$WORK/areas.map" "${files[@]}"
  # The layout note in the README.
  if [[ -f README.md ]]; then
    perl -0pi -e 's/Windows sit in each folder.s `forms\/`\./Windows sit in the GUI wing `src\/gui\/<area>\/`, which may use every core subsystem; no\n  core folder holds widget code./' README.md
  fi
  commit_step "Windows move into the GUI wing src/gui/<area>/, so no core folder holds widget code

Every src/<area>/forms/ file now lives in src/gui/<area>/; include paths follow. The include
check counts the wing as one layer above the whole core."
}

step_files() {
  local old new ext f found
  while IFS='|' read -r old new; do
    [[ -z $old || $old == \#* ]] && continue
    for ext in h cpp; do
      found=$(find src -type f -name "$old.$ext" | sort)
      [[ -n $found ]] || continue
      if (($(echo "$found" | wc -l) > 1)); then echo "restructure: files: $old.$ext is ambiguous, left" >&2; continue; fi
      move "$found" "$(dirname "$found")/$new.$ext"
    done
  done <"$WORK/files.map"
  mapfile -t files < <(text_files)
  rewrite paths "$WORK/files.map" "${files[@]}"
  commit_step "Files named for what they hold

credit_cards, fractions, number_words, roman_numerals, large_number, cli/db_pump_command
(beside pump_commands) and the window files after their classes; includes follow."
}

step_names() {
  mapfile -t files < <(cpp_files; tracked_or_new . | grep -E '\.md$' | grep -v '^docs/windows\.md$' || true)
  rewrite ids "$WORK/names.map" "${files[@]}"
  cat >"$WORK/members.map" <<'EOF'
AdoType|ado_type
DateKind|date_kind
Size|size
Precision|precision
Position|position
HasDefault|has_default
DefaultValue|default_value
Catalog|catalog
Nullable|nullable
CanModify|can_modify
Skip|skip
EOF
  # Only the files that use field facts: the PascalCase names are theirs alone today, the
  # restriction keeps a later type's members of the same name out of reach.
  mapfile -t facts < <(printf '%s\n' "${files[@]}" | grep -E '\.(h|cpp)$' |
    xargs grep -lE '\b(FieldFacts|TMyRec|FieldObjectOf)\b|(\.|->)rec\b' 2>/dev/null || true)
  rewrite members "$WORK/members.map" "${facts[@]}"
  commit_step "Readable names for the core types

DataType for TSelectTypez (same ordinals), FieldFacts with snake_case members for TMyRec,
LargeNumber for TLargeNo, Crc32Calc for TCRC32Calc, ExportReport for TVKReport."
}

step_windows() {
  mapfile -t files < <(cpp_files; tracked_or_new . | grep -E '\.md$' | grep -v '^docs/windows\.md$' || true)
  rewrite accessors "$WORK/accessors.map" "${files[@]}"
  WINDOW_MAP="$WORK/windows.map" rewrite ids "$WORK/names.map" "${files[@]}"
  write_glossary
  # Windows added since the list was written keep their names: say so.
  grep -rnE "^class T[A-Z][A-Za-z0-9]* : public (Q[A-Za-z]+|[A-Za-z]+Dialog)\b" src 2>/dev/null |
    sed 's/^/restructure: windows: not in the rename list: /' >&2 || true
  commit_step "Readable window class names; the original names stay as objectName

Each window keeps its original name as objectName, so window places in the settings and the
tests that find windows keep working; docs/windows.md lists window, class, file and name."
}

write_glossary() {
  mkdir -p docs
  {
    echo "# Windows"
    echo
    echo "Every window's original name, its C++ class and file, and the objectName it carries (the"
    echo "original name, under which its place is kept in the settings and the tests find it)."
    echo "Generated by the restructure script; the classes live in src/gui/<area>/."
    echo
    echo "| Window | Original name | Class | File | objectName |"
    echo "|---|---|---|---|---|"
    local old new role file name
    while IFS='|' read -r old new role; do
      [[ -z $old || $old == \#* ]] && continue
      file=$(grep -rlE "^class $new\b[^;]*$" src --include=*.h | head -1 || true)
      [[ -n $file ]] || continue
      name=$old
      # Windows that take their objectName from their class in a shared base say so in the .cpp.
      if ! grep -rqF "\"$old\"" src; then
        # A window named otherwise by its constructor: the names it sets.
        name=$(grep -hA3 "^$new::$new(" "${file%.h}.cpp" 2>/dev/null | grep -o 'setObjectName([^;]*' |
          head -1 | grep -o '"[^"]*"' | tr -d '"' | paste -sd/ || true)
        name=${name:-(none)}
      fi
      echo "| $role | $old | \`$new\` | \`$file\` | \`$name\` |"
    done <"$WORK/windows.map"
  } >docs/windows.md
}

for STEP in "${STEPS[@]}"; do
  echo "restructure: $STEP"
  "step_$STEP"
done
