#include "platform/forms/choice_dialog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

namespace qz {
namespace {

TEST(ChoiceDialog, LayoutRule) {
  QWidget w;
  QFontMetrics m = w.fontMetrics();
  const std::vector<std::string> buttons = {"Ascending", "Descending"};
  int c = std::max(m.horizontalAdvance("Ascending"), m.horizontalAdvance("Descending"));
  int a = m.height();
  ChoiceLayout l = ComputeChoiceLayout(m, "Sort?", buttons);
  EXPECT_EQ(l.width, 2 * (c + 25) + 10 + 20);
  EXPECT_EQ(l.label, QRect(10, 10, l.width - 20, 3 * a));
  EXPECT_EQ(l.height, 3 * a + 4 * a + 22);
  ASSERT_EQ(l.buttons.size(), 2u);
  // The first caption is the rightmost button.
  EXPECT_EQ(l.buttons[0], QRect(l.width - (c + 35), l.height - 35, c + 25, 25));
  EXPECT_EQ(l.buttons[1], QRect(l.width - 2 * (c + 35), l.height - 35, c + 25, 25));

  // A long message widens the dialog to its width + 40.
  std::string long_message(200, 'w');
  ChoiceLayout wide = ComputeChoiceLayout(m, long_message, buttons);
  EXPECT_EQ(wide.width, m.horizontalAdvance(QString(200, 'w')) + 40);

  // Line breaks: the widest line counts, and each further line adds height.
  ChoiceLayout two = ComputeChoiceLayout(m, std::string(100, 'w') + "\r\n" + "x", buttons);
  EXPECT_EQ(two.width, m.horizontalAdvance(QString(100, 'w')) + 40);
  EXPECT_EQ(two.label.height(), 4 * a);
}

}  // namespace
}  // namespace qz
