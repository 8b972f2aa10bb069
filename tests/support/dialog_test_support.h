#pragma once
// Helpers for the format dialog tests: finding controls by object name and checking the
// cells a dialog writes.
#include <gtest/gtest.h>

#include <QWidget>
#include <optional>
#include <string>

#include "generation/forms/format_dialog_registry.h"

namespace qz::test {

// The dialog's child control of type T named name; a failure when there is none.
template <typename T>
T* Find(QWidget* dialog, const char* name) {
  T* w = dialog->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

template <typename T>
T* Find(QWidget& dialog, const char* name) {
  return Find<T>(&dialog, name);
}

// The written rule and Width equal want and width, cell for cell.
inline void ExpectRule(const std::optional<FormatDialogResult>& got, const FormatRule& want,
                       const std::string& width) {
  ASSERT_TRUE(got);
  EXPECT_EQ(got->rule.format, want.format);
  EXPECT_EQ(got->rule.range, want.range);
  EXPECT_EQ(got->rule.start, want.start);
  EXPECT_EQ(got->rule.stop, want.stop);
  EXPECT_EQ(got->rule.order, want.order);
  EXPECT_EQ(got->width, width);
}

}  // namespace qz::test
