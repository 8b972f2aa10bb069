/*
 * Decides where a profile row's column values come from, by the code in its Id and its type, and
 * gathers the row's rule cells.
 */
#include "generation/row_kind_dispatch.h"

#include "generation/generation_session.h"

namespace qz {

ColumnSources& TheColumnSources() {
  return CurrentGenerationState().column_sources;
}

ColumnOrigin OriginOfRow(const std::string& id, std::optional<TSelectTypez> type,
                         const ColumnSources& sources) {
  ColumnOrigin origin;
  RowKind kind = ParseRowKind(id);
  origin.number = kind.number;
  // A code of 0 returns an Empty origin that still carries the Id's number.
  switch (kind.code) {
    case 0:
      return origin;
    case 'C':
    case 'G':
    case 'O':
      if (!type || *type == TSelectTypez::ScanFiles || *type == TSelectTypez::Crypto) return origin;
      if (*type == TSelectTypez::TextObject) {
        // Text objects are looked up under their type name. An unregistered name leaves the origin
        // Empty at the end.
        origin.source = sources.Find(TypeName(*type));
      } else {
        origin.kind = ColumnOrigin::Kind::Generator;
        origin.type = *type;
        return origin;
      }
      break;
    default:
      // Every other code is looked up as a one-character key: code 'B' looks up "B".
      origin.source = sources.Find(std::string(1, kind.code));
      break;
  }
  // The origin is marked Source only when a lookup found one. Otherwise it stays Empty, with
  // number already set.
  if (origin.source) origin.kind = ColumnOrigin::Kind::Source;
  return origin;
}

FormatRule RuleOfRow(const DataProfile& profile, int data_row) {
  // The cells are listed in FormatRule's field order: format, range, start, stop, order.
  return {profile.Text(Col::Format, data_row), profile.Text(Col::Range, data_row),
          profile.Text(Col::Start, data_row), profile.Text(Col::Stop, data_row),
          profile.Text(Col::Order, data_row)};
}

}  // namespace qz
