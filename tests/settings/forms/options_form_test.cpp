/*
 * Tests TOptionsForm, the options dialog that edits a Settings object and the active FormatSet and
 * writes them to the settings store only on OK. The fixture stores a Default and a Euro set, fixes
 * the memory figures FixedSystemFacts reports, and resets the shared regional-check state. Its
 * destructor clears the process-wide settings hooks after each test. Controls are reached by
 * object name. Some act on Settings or the hooks at once, while Cancel puts back whatever Load Now
 * changed. Several tests also drive the process-wide random source through the seed controls.
 */
#include "settings/forms/options_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "generation/random_source.h"
#include "generation/run_seed.h"
#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "settings/format_sets.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Fields are constructed in declaration order, so dir exists before store names its file.
class OptionsFormTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  SettingsStore store{dir.File("q.conf")};
  ScriptedPrompter prompter;
  FixedSystemFacts facts;
  FixedRegional regional;
  Settings settings;
  FormatSet active;

  OptionsFormTest() {
    WriteFormatSet(store, FormatSetFromRegional(RegionalChars{}, "Default"));
    RegionalChars euro;
    euro.currency = "EUR";
    euro.decimal = ',';
    euro.thousands = '.';
    WriteFormatSet(store, FormatSetFromRegional(euro, "Euro"));
    LoadActiveFormatSet(store, "Default", active);
    settings.load_key = "Default";
    // 2000 available out of 8000 total is the 25 the physical bar shows in the memory test.
    facts.memory.total_physical = 8000;
    facts.memory.available_physical = 2000;
    // Clears the shared result that LastRegionalCheckOk reports, since Load Now and Cancel both
    // change it and an earlier test may have left it set.
    ResetRegionalCheck();
  }
  // The hooks belong to the whole process and the tests store lambdas that capture their own
  // locals, so they are cleared before those locals are destroyed.
  ~OptionsFormTest() override { TheSettingsHooks() = SettingsHooks{}; }

  // Builds a new form on each call, so a test can open again after accept or reject and see what
  // the store and Settings now hold.
  std::unique_ptr<TOptionsForm> Open() {
    return std::make_unique<TOptionsForm>(settings, active, store, prompter, facts, regional);
  }
  template <class W>
  static W* Find(QWidget* form, const char* name) {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // setCurrentItem does not emit itemClicked, so the signal is sent by hand to run the form's
  // click handler as a mouse click would.
  void ClickSet(TOptionsForm* form, const QString& name) {
    auto* list = Find<QListWidget>(form, "set_list");
    auto items = list->findItems(name, Qt::MatchExactly);
    // ASSERT inside a void helper returns only from the helper; the calling test carries on.
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items[0]);
    Q_EMIT list->itemClicked(items[0]);
  }
};

TEST_F(OptionsFormTest, OkOnAFreshStoreCreatesEverySubkeyCancelWritesNothing) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "Options Quintara");
  Find<QSpinBox>(form.get(), "memory_below")->setValue(55);
  // Cancel after a change writes nothing, so the Memory subkey is still absent.
  form->reject();
  EXPECT_FALSE(store.KeyExists(SettingsKey("Memory")));

  form = Open();
  Find<QSpinBox>(form.get(), "memory_below")->setValue(55);
  Find<QRadioButton>(form.get(), "profiles_use_folder")->setChecked(true);
  Find<QLineEdit>(form.get(), "profiles_folder")->setText("/srv/qz-profiles");
  Find<QCheckBox>(form.get(), "disable_memory")->setChecked(true);
  Find<QComboBox>(form.get(), "clip_ex")->setCurrentIndex(0);
  Find<QRadioButton>(form.get(), "text_restart")->setChecked(true);
  // On a store with no subkeys, OK must create every one listed below, not only those whose values
  // changed.
  form->accept();
  for (const char* sub :
       {"Profiles", "VKFormats", "Automation", "TextExport", "XMLObjects", "Excel", "Word",
        "Stage2", "Memory", "Misc", "DataAction", "DefaultFormat"})
    EXPECT_TRUE(store.KeyExists(SettingsKey(sub))) << sub;
  EXPECT_EQ(store.ReadInteger(SettingsKey("Memory"), "Below"), 55);
  // A ticked disable_memory is stored as CheckMemory false.
  EXPECT_FALSE(store.ReadBool(SettingsKey("Memory"), "CheckMemory"));
  EXPECT_EQ(store.ReadText(SettingsKey("Profiles"), "Folder"), "/srv/qz-profiles");
  EXPECT_EQ(store.ReadInteger(SettingsKey("Misc"), "ClipEx"), 0);
  EXPECT_TRUE(store.ReadBool(SettingsKey("DataAction"), "Restart_TextObject"));
  EXPECT_EQ(settings.memory_below, 55);
  EXPECT_EQ(settings.profiles_folder, "/srv/qz-profiles");
  EXPECT_TRUE(prompter.shown.empty());
}

// A settings file that cannot be written (its folder is a file) is said so on OK; the values
// chosen still hold for the session.
TEST_F(OptionsFormTest, OkTellsWhenTheSettingsFileCannotBeWritten) {
  // A plain file stands where the folder should be, so nothing can be created beneath that path.
  test::WriteFile(dir.File("not a folder"), "x");
  SettingsStore unwritable(dir.File("not a folder") + "/q.conf");
  TOptionsForm form(settings, active, unwritable, prompter, facts, regional);
  Find<QSpinBox>(&form, "memory_below")->setValue(56);
  form.accept();
  // The chosen value reaches Settings even though the write failed.
  EXPECT_EQ(settings.memory_below, 56);
  bool told = false;
  // The failure text may sit among other prompts, so every shown message is searched instead of
  // just the last one.
  for (const auto& shown : prompter.shown)
    told = told || shown.text == "Cannot save the settings to " + unwritable.Path() +
                                     "; they hold until Quintara closes";
  EXPECT_TRUE(told);
}

TEST_F(OptionsFormTest, SeedFieldFollowsTheTickAndUntickedOkKeepsTheStoredSeed) {
  // A stored non-zero seed ticks the box and fills the field when the form opens.
  store.WriteInteger(SettingsKey("RandomSeed"), "Seed", 777);
  settings.user_seed = 777;
  auto form = Open();
  auto* tick = Find<QCheckBox>(form.get(), "seed_ticked");
  auto* seed = Find<QLineEdit>(form.get(), "seed");
  EXPECT_TRUE(tick->isChecked());
  EXPECT_EQ(seed->text(), "777");
  // Unticking shows 0, makes the field read-only and zeroes user_seed at once, yet OK keeps the
  // stored 777 because an unticked seed is not written.
  tick->setChecked(false);
  EXPECT_EQ(seed->text(), "0");
  EXPECT_TRUE(seed->isReadOnly());
  EXPECT_EQ(settings.user_seed, 0);
  form->accept();
  EXPECT_EQ(store.ReadInteger(SettingsKey("RandomSeed"), "Seed"), 777);

  form = Open();
  tick = Find<QCheckBox>(form.get(), "seed_ticked");
  seed = Find<QLineEdit>(form.get(), "seed");
  tick->setChecked(true);
  seed->clear();
  Q_EMIT seed->textEdited("");  // an empty field keeps the seed
  seed->setText("4242");
  // setText emits textChanged but not textEdited, and the form listens for the user-edit signal,
  // so the test emits textEdited itself.
  Q_EMIT seed->textEdited("4242");
  EXPECT_EQ(settings.user_seed, 4242);
  form->accept();
  EXPECT_EQ(store.ReadInteger(SettingsKey("RandomSeed"), "Seed"), 4242);
}

TEST_F(OptionsFormTest, LogFileFieldBrowserAndTick) {
  // Logging starts on with a stored path, so the log field begins enabled.
  settings.automation_logging = true;
  settings.automation_log_file = "/old/VKLog.log";
  auto form = Open();
  auto* log = Find<QLineEdit>(form.get(), "log_file");
  auto* browse = Find<QToolButton>(form.get(), "log_browse");
  EXPECT_TRUE(log->isEnabled());
  prompter.inputs.push_back(std::nullopt);  // the folder browser is cancelled
  browse->click();
  EXPECT_EQ(log->text(), "/old/VKLog.log");
  // The chosen folder ends in a slash and VKLog.log is appended to it as the file name.
  prompter.inputs.push_back("/var/log/quintara/");
  browse->click();
  EXPECT_EQ(log->text(), "/var/log/quintara/VKLog.log");
  // Unticking Make log empties the field and disables the browser; OK then stores Logging as false
  // and LogFile as empty.
  Find<QCheckBox>(form.get(), "make_log")->setChecked(false);
  EXPECT_EQ(log->text(), "");
  EXPECT_FALSE(browse->isEnabled());
  form->accept();
  EXPECT_FALSE(store.ReadBool(SettingsKey("Automation"), "Logging"));
  EXPECT_EQ(store.ReadText(SettingsKey("Automation"), "LogFile"), "");
}

TEST_F(OptionsFormTest, DontDisableAsksAndNoUnticks) {
  auto form = Open();
  auto* box = Find<QCheckBox>(form.get(), "dont_disable");
  // No is queued for the confirmation, so the tick is taken back; the question also beeps once.
  prompter.answers.push_back(Answer::No);
  box->setChecked(true);
  EXPECT_EQ(prompter.LastText(), "Don't disable ProfileGrid on format error, are you sure?");
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);  // default answer Yes
  EXPECT_TRUE(box->isChecked());
}

TEST_F(OptionsFormTest, LoadNowMakesTheSetActiveAndChecksIt) {
  std::string shown_name;
  bool grid_ok = true;
  // The hooks record what the main window would be told: the set name for the status bar and the
  // result of the grid check.
  TheSettingsHooks().show_format_name = [&](const std::string& n) { shown_name = n; };
  TheSettingsHooks().apply_regional_check = [&](bool ok, bool) { grid_ok = ok; };
  auto form = Open();
  auto* load_now = Find<QPushButton>(form.get(), "load_now");
  // Load Now stays disabled until a set is clicked in the list.
  EXPECT_FALSE(load_now->isEnabled());
  ClickSet(form.get(), "Euro");
  EXPECT_TRUE(load_now->isEnabled());
  // Clicking a set fills the v_ fields with that set's values, here Euro's currency.
  EXPECT_EQ(Find<QLineEdit>(form.get(), "v_currency")->text(), "EUR");
  prompter.answers = {Answer::No, Answer::No};  // keep the box off; no overview
  load_now->click();
  // Both questions were asked in this order: first about the Dont disable box, then about viewing
  // all settings.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text,
            "The Dont disable the ProfileGrid checkbox is off\r\ntherefore if the current "
            "format is not equal to Default format.\r\n\r\nThen the ProfileGrid will be "
            "disabled until changes are made.\r\nTurn on the Dont disable the ProfileGrid "
            "checkbox now?");
  EXPECT_EQ(prompter.shown[1].text,
            "A new format has been selected for use and\r\nthe system's regional settings\r\ndo "
            "not equal Euro format.\r\n\r\nDo you want to view all settings now?");
  EXPECT_EQ(active.name, "Euro");
  EXPECT_EQ(shown_name, "Euro");
  // Euro does not match the system's regional characters, so the check fails and both the hook and
  // LastRegionalCheckOk report false.
  EXPECT_FALSE(grid_ok);
  EXPECT_FALSE(LastRegionalCheckOk());
  // Load Now alone does not change the set loaded at the next start.
  EXPECT_EQ(Find<QLineEdit>(form.get(), "current_set")->text(), "Default");
  // Ticking next_startup copies the loaded set into current_set, which OK then stores as LoadKey.
  Find<QCheckBox>(form.get(), "next_startup")->setChecked(true);
  EXPECT_EQ(Find<QLineEdit>(form.get(), "current_set")->text(), "Euro");
  form->accept();
  EXPECT_EQ(store.ReadText(SettingsKey("DefaultFormat"), "LoadKey"), "Euro");
}

TEST_F(OptionsFormTest, MemoryBarsSurviveAMachineWithoutPageFile) {
  // Zero page-file sizes must not be divided by; the virtual bar simply shows 0.
  facts.memory.total_page_file = 0;
  facts.memory.available_page_file = 0;
  auto form = Open();
  EXPECT_EQ(Find<QProgressBar>(form.get(), "physical_bar")->value(), 25);
  Find<QComboBox>(form.get(), "include_virtual")->setCurrentIndex(1);
  EXPECT_EQ(Find<QProgressBar>(form.get(), "virtual_bar")->value(), 0);
  EXPECT_EQ(MemoryPercent(50, 99), 0);
  EXPECT_EQ(MemoryPercent(500, 1000), 50);
}

TEST_F(OptionsFormTest, ControlsThatActAtOnce) {
  // Each variable starts opposite to what its control will set, so a change reaching its hook can
  // be seen.
  bool hints = true, lock = false;
  TheSettingsHooks().show_hints = [&](bool on) { hints = on; };
  TheSettingsHooks().enable_lock_button = [&](bool on) { lock = on; };
  auto form = Open();
  Find<QCheckBox>(form.get(), "hints")->setChecked(false);
  Find<QCheckBox>(form.get(), "allow_lock")->setChecked(true);
  Find<QSpinBox>(form.get(), "auto_error")->setValue(9);
  // These four controls take effect on Settings and the hooks at once, before any OK.
  Find<QCheckBox>(form.get(), "disable_memory")->setChecked(true);
  EXPECT_FALSE(hints);
  EXPECT_TRUE(lock);
  EXPECT_FALSE(settings.hints);
  EXPECT_EQ(settings.auto_error, 9);
  EXPECT_FALSE(settings.check_memory);
  form->reject();
  EXPECT_FALSE(store.KeyExists(SettingsKey("Misc")));  // stored only by OK
}

// Editing the seed reseeds the random source from the clock; "Repeatable runs" is stored by
// OK and makes every run start from the user seed.
TEST_F(OptionsFormTest, SeedEditReseedsFromTheClockAndRepeatableRunsAreKept) {
  // A fixed clock time lets the test compute the clock-based seed itself with a separate
  // RandomSource and compare it.
  facts.utc = ClockTime{2026, 3, 4, 5, 6, 7, 890};
  RandomSource clock_seeded(0);
  clock_seeded.SeedFromClock(facts.utc);
  // The seed is set to 1 first, so a seed still at 1 would show that editing did not reseed.
  TheRandom().SetSeed(1);
  auto form = Open();
  Find<QCheckBox>(form.get(), "seed_ticked")->setChecked(true);
  auto* seed = Find<QLineEdit>(form.get(), "seed");
  seed->setText("99");
  Q_EMIT seed->textEdited("99");
  // The edit reseeds from the clock, not from the typed 99; 99 only becomes the start point of
  // repeatable runs.
  EXPECT_EQ(TheRandom().Seed(), clock_seeded.Seed());
  EXPECT_NE(TheRandom().Seed(), 1u);

  auto* repeatable = Find<QCheckBox>(form.get(), "repeatable");
  EXPECT_FALSE(repeatable->isChecked());  // off by default
  repeatable->setChecked(true);
  form->accept();
  EXPECT_TRUE(settings.repeatable_runs);
  EXPECT_TRUE(store.ReadBool(SettingsKey("Runs"), "Repeatable"));
  // A fresh form reads the stored Repeatable tick back.
  EXPECT_TRUE(Find<QCheckBox>(Open().get(), "repeatable")->isChecked());

  // Two runs start from the same seed: 99 * 134775813 + 1 is the first step of the sequence.
  SeedRunIfRepeatable(settings);
  EXPECT_EQ(TheRandom().Seed(), 99u);
  // Drawing one number advances the sequence one step, moving the seed off 99.
  TheRandom().Random(10);
  EXPECT_EQ(TheRandom().Seed(), static_cast<std::uint32_t>(99u * 134775813u + 1u));
  // A second run starts at 99 again, so both runs draw the same numbers.
  SeedRunIfRepeatable(settings);
  EXPECT_EQ(TheRandom().Seed(), 99u);
  settings.repeatable_runs = false;
  SeedRunIfRepeatable(settings);
  EXPECT_EQ(TheRandom().Seed(), 99u);  // off: the sequence goes on from where it is
}

// Cancel after "&Load Now..." of another set puts back the set, the status bar and the grid.
TEST_F(OptionsFormTest, CancelAfterLoadNowRestoresWhatWasThere) {
  std::string shown_name = "Default";
  bool grid_ok = true;
  TheSettingsHooks().show_format_name = [&](const std::string& n) { shown_name = n; };
  TheSettingsHooks().apply_regional_check = [&](bool ok, bool) { grid_ok = ok; };
  auto form = Open();
  ClickSet(form.get(), "Euro");
  // Both questions are answered No, as in the Load Now test.
  prompter.answers = {Answer::No, Answer::No};
  Find<QPushButton>(form.get(), "load_now")->click();
  ASSERT_EQ(active.name, "Euro");
  ASSERT_FALSE(grid_ok);
  // Load Now changed active, the hooks and the shared check state before any OK, so reject() must
  // undo all three.
  form->reject();
  EXPECT_EQ(active.name, "Default");
  EXPECT_EQ(active.currency, "$");
  EXPECT_EQ(shown_name, "Default");
  EXPECT_TRUE(grid_ok);
  EXPECT_TRUE(LastRegionalCheckOk());
  EXPECT_FALSE(settings.check_format);
  EXPECT_FALSE(store.KeyExists(SettingsKey("Misc")));  // still nothing written
}

}  // namespace
}  // namespace qz
