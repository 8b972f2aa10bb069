/*
 * Builds the crypto window's demonstration text. The sample is substituted through the Crypto
 * table by the L2RSTEP reading and wrapped in explanation lines that quote the sample and give the
 * standard CRC-32 of the method name.
 */
#include "generation/crypto_demo.h"

#include "generation/crc32_calc.h"

namespace qz {

bool CanRunCryptoDemo(const CryptoTable& table) {
  return table.Rows() >= 100 && !table.Cell(99, 9).empty();
}

std::string ConvertL2RStep(const CryptoTable& table, const std::string& text) {
  std::string out;
  for (std::size_t p = 0; p < text.size(); ++p) {
    const int byte = static_cast<unsigned char>(text[p]);
    if (byte == 0) continue;
    // The position picks the row and the byte picks the column: "AB" reads row 1, column 65, then
    // row 2, column 66. A skipped NUL still uses up its position.
    out += table.Cell(static_cast<std::int64_t>(p) + 1, byte);
  }
  return out;
}

std::vector<std::string> CryptoDemoLines(const CryptoTable& table, const std::string& sample) {
  const std::string quoted = "\"" + sample + "\"";
  // The CRC of the fixed name is computed on each call with the standard CRC-32.
  const std::string crc = CrcDollarText(TCRC32Calc::Standard().Calc("L2RSTEP"));
  std::vector<std::string> lines = {"The text",
                                    "",
                                    quoted,
                                    "",
                                    "was converted by reading the Crypto data table using",
                                    "the L2RSTEP method.",
                                    "",
                                    "L2RSTEP having a CRC value of " + crc,
                                    "",
                                    "Where the L2RSTEP method represents one of many",
                                    "possible combinations of ways to read and convert",
                                    "the input when performing substitution using the",
                                    "Crypto data.",
                                    "",
                                    quoted,
                                    "was converted to:",
                                    ""};
  const std::string converted = ConvertL2RStep(table, sample);
  if (converted.size() <= 50) {
    lines.push_back(converted);
  } else {
    // A result longer than 50 characters is split into 50-character lines; for example, 120
    // characters give lines of 50, 50 and 20.
    for (std::size_t i = 0; i < converted.size(); i += 50) lines.push_back(converted.substr(i, 50));
  }
  return lines;
}

}  // namespace qz
