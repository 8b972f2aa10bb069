/*
 * Turns a table node's field objects into PumpFields, picks out the fields that take a source
 * value, attaches date Formats from a profile file, and checks a source's type names against the
 * table. TakingFields is the single pairing rule: AttachDatePatterns and CheckTableAgainstSource
 * both pair the k-th type name with the k-th taking field, so the two can never disagree on which
 * value lands in which column. The check reports each mismatch through the Prompter and returns a
 * TableCheck, which TableCheckMessage turns into text.
 */
#include "database/table_check.h"

#include <memory>

#include "profile/data_profile.h"
#include "profile/data_types.h"
#include "profile/profile_file.h"

namespace qz {

std::vector<PumpField> PumpFieldsOf(const TableNode& table) {
  std::vector<PumpField> fields;
  for (const FieldNode& f : table.fields) {
    // A field without a field object is dropped, so once one is missing, positions in the result
    // no longer match positions in table.fields.
    if (!f.rec) continue;
    fields.push_back(
        {f.name, FieldClassOf(f.rec->AdoType), f.rec->CanModify, f.rec->Size, f.rec->Skip, {}});
  }
  return fields;
}

std::vector<std::size_t> TakingFields(const std::vector<PumpField>& fields) {
  std::vector<std::size_t> taking;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].can_modify && !fields[i].skip && TakesGeneratedData(fields[i].cls))
      taking.push_back(i);
  return taking;
}

void AttachDatePatterns(std::vector<PumpField>& fields, const std::vector<std::string>& type_names,
                        const std::string& profile_path) {
  auto profile = std::make_unique<DataProfile>();
  if (!LoadProfileFile(profile_path, *profile, nullptr)) return;
  const std::vector<std::size_t> taking = TakingFields(fields);
  // The profile must have one row per source column, and there must be at least as many type names
  // as taking fields, because type_names[k] is read for every taking index k.
  if (profile->RowCount() != static_cast<int>(type_names.size()) ||
      taking.size() > type_names.size())
    return;
  std::vector<std::string> formats;
  // Rows are visited by display position 1..RowCount and mapped through DataRowAt. One type name
  // that differs returns before any pattern is set, so patterns are attached to all fields or to
  // none.
  for (int pos = 1; pos <= profile->RowCount(); ++pos) {
    const int row = profile->DataRowAt(pos);
    if (profile->Text(Col::Type, row) != type_names[pos - 1]) return;
    formats.push_back(profile->Text(Col::Format, row));
  }
  for (std::size_t k = 0; k < taking.size(); ++k) {
    const auto type = TypeFromName(type_names[k]);
    // Only date and time columns get a pattern; every other taking field keeps the one it had.
    if (type == TSelectTypez::Dates || type == TSelectTypez::DateTimes ||
        type == TSelectTypez::Times)
      fields[taking[k]].date_pattern = formats[k];
  }
}

const char* TableCheckMessage(TableCheck result) {
  switch (result) {
    case TableCheck::Count:
      return "Count error.";
    case TableCheck::Mismatch:
      return "Mismatched Datatypes.";
    case TableCheck::Internal:
      return "Internal error.";
    case TableCheck::NilFields:
      return "Nil Fieldtype error.";
    // Ok and any other value give an empty message.
    default:
      return "";
  }
}

TableCheck CheckTableAgainstSource(const std::vector<std::string>& names,
                                   const std::vector<PumpField>& fields, const std::string& table,
                                   Prompter& prompter) {
  if (fields.empty()) return TableCheck::NilFields;
  const std::vector<std::size_t> taking = TakingFields(fields);
  if (taking.empty()) return TableCheck::Internal;
  // The tests run in a fixed order: NilFields, then Internal, then this throw, then Count. With 2
  // names and 3 taking fields, it throws ListIndexError(2).
  if (names.size() < taking.size()) throw ListIndexError(names.size());
  // More names than fields that take them: the source was made for another layout.
  if (names.size() != taking.size()) return TableCheck::Count;
  TableCheck result = TableCheck::Ok;
  // The loop does not stop at the first mismatch: every failing pair beeps and shows its message,
  // and the result stays Mismatch.
  for (std::size_t k = 0; k < taking.size(); ++k) {
    const PumpField& f = fields[taking[k]];
    if (IsCompatible(names[k], f.cls)) continue;
    prompter.Beep();
    prompter.Fail("A mis-matched datatype of " + names[k] + " was found in the automation source " +
                  "when compared to " + FieldClassMessageName(f.cls) + " in " + table);
    result = TableCheck::Mismatch;
  }
  return result;
}

}  // namespace qz
