#include "platform/qt_text.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Core text is Windows-1252: its euro sign, dashes and curly quotes show as such, and come
// back as the same bytes.
TEST(QtText, Windows1252BothWays) {
  const std::string bytes = "caf\xE9 \x80 \x96 \x93q\x94 \xB6";
  const QString shown = ToQt(bytes);
  EXPECT_EQ(shown, QString::fromUtf8("café € – “q” ¶"));
  EXPECT_EQ(FromQt(shown), bytes);
  EXPECT_EQ(FromQt(QString::fromUtf8("中")), "?");
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(FromQt(ToQt(all)), all);
}

}  // namespace
}  // namespace qz
