// Every dialog the program shows is at least as wide as its title bar needs, so a window
// manager shows the whole caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/memory_window.h"
#include "buildgrid/forms/grid_dialogs.h"
#include "buildgrid/grid_search.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/forms/title_fit.h"
#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "profile/data_types.h"
#include "profile/forms/width_dialog.h"
#include "settings/format_sets.h"
#include "settings/forms/config_form.h"
#include "settings/forms/format_set_editor.h"
#include "settings/forms/options_form.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace qz {
namespace {

// One record for each dialog the poll caught: its caption and its pixel width at the moment it was
// the active modal widget.
struct Seen {
  std::string title;
  int width;
};

// Runs open (which shows modal dialogs) and records every modal dialog as it is shown with
// its width, closing it so that open returns.
std::vector<Seen> ShownDialogs(const std::function<void()>& open) {
  // The timer is never started by an event loop of its own. It fires only while open() runs a
  // nested loop, such as a modal exec. Every 5 ms it records the active modal dialog and rejects
  // it, which ends that exec so open() can return. A dialog shown from inside another is recorded
  // when it becomes the active one. If open() shows no modal dialog, the result is empty.
  std::vector<Seen> seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      seen.push_back({dialog->windowTitle().toStdString(), dialog->width()});
      dialog->reject();
    }
  });
  poll.start();
  open();
  return seen;
}

// Each recorded width must be at least the width TitleBarWidth computes for that caption.
// SCOPED_TRACE names the failing dialog. An empty list passes with no checks.
void ExpectTitlesFit(const std::vector<Seen>& seen) {
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.title);
    EXPECT_GE(s.width, TitleBarWidth(QString::fromStdString(s.title)));
  }
}

class DialogTitles : public ::testing::Test {
 protected:
  // Runs once, before any test in the suite. Every dialog measured below is therefore created
  // after the title fit is installed and after the built-in format dialogs are registered, which
  // FindFormatDialog then finds.
  static void SetUpTestSuite() {
    InstallDialogTitleFit(*qApp);
    RegisterBuiltinFormatDialogs();
  }
  // Per-test temporary directory; the second test puts its settings file in it.
  test::TempDir dir;
};

TEST_F(DialogTitles, EveryFormatDialogFitsItsTitle) {
  int opened = 0;
  bool large_numbers = false;
  // Walks every type index from 0 to kTypeCount-1. Types with no registered runner are skipped, so
  // only registered ones are counted in opened.
  for (int t = 0; t < kTypeCount; ++t) {
    const auto type = static_cast<TSelectTypez>(t);
    const FormatDialogRunner* runner = FindFormatDialog(type);
    if (!runner) continue;
    // Every type gets the same request, with a long field name, so each caption has the longest
    // text it can build from it.
    FormatDialogRequest request;
    request.type = type;
    request.data_row = 1;
    request.id = "G";
    request.name = "A field with a long name";
    request.width = "10";
    std::vector<Seen> seen = ShownDialogs([&] { (*runner)(nullptr, request); });
    EXPECT_FALSE(seen.empty()) << TypeName(type);
    opened += seen.empty() ? 0 : 1;
    // rfind(prefix, 0) == 0 is a starts-with test. The |= keeps the flag true once any caption
    // starts with "Large Numbers".
    for (const Seen& s : seen) large_numbers |= s.title.rfind("Large Numbers", 0) == 0;
    ExpectTitlesFit(seen);
  }
  // More than 10 types must each have shown a dialog, so the loop cannot pass with nothing
  // checked.
  EXPECT_GT(opened, 10);
  EXPECT_TRUE(large_numbers);
}

TEST_F(DialogTitles, SettingsGridAndShellDialogsFitTheirTitles) {
  // A "Default" format set built from default RegionalChars is written to the store and read back
  // into active, giving the settings forms a set to work on.
  SettingsStore store(dir.File("q.conf"));
  WriteFormatSet(store, FormatSetFromRegional(RegionalChars{}, "Default"));
  FormatSet active;
  LoadActiveFormatSet(store, "Default", active);
  Settings settings;
  ScriptedPrompter prompter;
  FixedSystemFacts facts;
  FixedRegional regional;
  // Each maker builds its dialog only when called, after the store, settings and fakes above
  // exist; the unique_ptr owns the dialog for one loop pass.
  std::vector<std::function<std::unique_ptr<QDialog>()>> makers = {
      [&] {
        return std::make_unique<TOptionsForm>(settings, active, store, prompter, facts, regional);
      },
      [&] { return std::make_unique<TConfigForm>(store, regional, active, prompter, nullptr); },
      [&] { return std::make_unique<TFormatSetEditor>(store, regional, prompter); },
      [&] { return std::make_unique<TSortOrderForm>(SortAs{}, false, prompter); },
      [&] { return std::make_unique<TTrimForm>("Amount", 12); },
      [&] { return std::make_unique<TAdvFind>("x", TheSearchFlags()); },
      [&] {
        return std::make_unique<TReplaceForm>(
            std::vector<std::string>{}, std::vector<std::string>{}, "Amount", TheSearchFlags());
      },
      [&] { return std::make_unique<TWidthForm>("Amount", 10); },
      [&] { return std::make_unique<TMemoryForm>(nullptr, &facts); },
  };
  // exec runs the dialog's own modal loop and the poll rejects it. The ASSERT stops at the first
  // dialog that was never seen and reports its objectName.
  for (auto& make : makers) {
    std::unique_ptr<QDialog> dialog = make();
    std::vector<Seen> seen = ShownDialogs([&] { dialog->exec(); });
    ASSERT_FALSE(seen.empty()) << dialog->objectName().toStdString();
    ExpectTitlesFit(seen);
  }
}

}  // namespace
}  // namespace qz
