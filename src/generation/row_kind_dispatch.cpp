#include "generation/row_kind_dispatch.h"

namespace qz {

const ColumnPlug* RowKindDispatch::Find(const std::string& key) const {
  auto it = plugs_.find(key);
  return it == plugs_.end() ? nullptr : &it->second;
}

RowKindDispatch& TheRowKindDispatch() {
  static RowKindDispatch dispatch;
  return dispatch;
}

ColumnOrigin OriginOfRow(const std::string& id, std::optional<TSelectTypez> type,
                         const RowKindDispatch& dispatch) {
  ColumnOrigin origin;
  RowKind kind = ParseRowKind(id);
  origin.number = kind.number;
  switch (kind.code) {
    case 0:
      return origin;
    case 'C':
    case 'G':
    case 'O':
      if (!type || *type == TSelectTypez::ScanFiles || *type == TSelectTypez::Crypto) return origin;
      if (*type == TSelectTypez::TextObject) {
        origin.plug = dispatch.Find(TypeName(*type));
      } else {
        origin.kind = ColumnOrigin::Kind::Generator;
        origin.type = *type;
        return origin;
      }
      break;
    default:
      origin.plug = dispatch.Find(std::string(1, kind.code));
      break;
  }
  if (origin.plug) origin.kind = ColumnOrigin::Kind::Plug;
  return origin;
}

FormatRule RuleOfRow(const DataProfile& profile, int data_row) {
  return {profile.Text(Col::Format, data_row), profile.Text(Col::Range, data_row),
          profile.Text(Col::Start, data_row), profile.Text(Col::Stop, data_row),
          profile.Text(Col::Order, data_row)};
}

void RegisterRowKindFiller(char code, RowKindFiller filler) {
  const std::string key =
      code == kTextObjectFiller ? TypeName(TSelectTypez::TextObject) : std::string(1, code);
  TheRowKindDispatch().Plug(key).fill = std::move(filler);
}

}  // namespace qz
