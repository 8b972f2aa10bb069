#pragma once
// Pieces of the XML data packet that the wizard and tests use besides the writer.
#include <optional>
#include <string>
#include <string_view>

#include "export/export_settings.h"
#include "profile/data_types.h"

namespace qz {

// The row's Name with every space removed (Strip) or replaced (Convert), then made a valid
// XML name: any other character that may not stand in a name becomes "_", and a name that
// would not start with a letter or "_" gets "_" in front.
std::string XmlFieldName(std::string_view name, const XmlOptions& options);

// The type attribute of a profile row: "Currency", "Date", ... "Text", "Unknown", or the
// Type text itself for People and Business rows.
std::string XmlTypeName(const std::string& type_text, std::optional<TSelectTypez> type);

// Appends text escaped for a double-quoted attribute value: & < > " as entities, tab, CR and
// LF as character references, bytes from 128 as the character references of their
// Windows-1252 characters; other control characters, which XML cannot hold, are dropped.
void AppendXmlAttribute(std::string& out, std::string_view text);

// The conversion character may not be a space.
inline bool ValidConvertChar(char c) {
  return c != ' ' && c != '\0';
}

}  // namespace qz
