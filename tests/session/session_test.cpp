#include "session/session.h"

#include <gtest/gtest.h>

#include "buildgrid/build_store.h"
#include "export/export_report.h"
#include "generation/date_format.h"
#include "generation/row_kind_dispatch.h"
#include "platform/error_log.h"
#include "profile/data_profile.h"
#include "settings/format_set.h"
#include "settings/settings.h"
#include "textobjects/text_object_cache.h"
#include "textobjects/text_object_load.h"

namespace qz {
namespace {

// What one session changes stays in it: the session made later starts from its own defaults,
// and the process's accessors reach the running session's parts.
TEST(Session, EachSessionHasItsOwnParts) {
  auto first = std::make_unique<Session>();
  TheErrorLog().Add(ErrorKind::Integer, "first");
  TheProfile().AddRow();
  TheSettings().restart_text_object = true;
  SessionDateOrder() = DateOrder::YearMonthDay;
  ActiveFormatSet().name = "First";
  SetTextObjectFolder("/first");
  EXPECT_EQ(first->Log().Lines().size(), 1u);
  EXPECT_EQ(first->profile.profile.RowCount(), 1);
  EXPECT_TRUE(first->settings.settings.restart_text_object);
  EXPECT_EQ(first->generation.date_order, DateOrder::YearMonthDay);
  EXPECT_EQ(first->settings.format_set.name, "First");
  EXPECT_EQ(first->text_objects.folder, "/first");

  Session second;
  EXPECT_TRUE(TheErrorLog().Lines().empty());
  EXPECT_EQ(TheProfile().RowCount(), 0);
  EXPECT_FALSE(TheSettings().restart_text_object);
  EXPECT_EQ(SessionDateOrder(), DateOrder::MonthDayYear);
  EXPECT_EQ(ActiveFormatSet().name, FormatSet().name);
  EXPECT_EQ(TextObjectFolder(), "");
  EXPECT_EQ(&TheBuildStore(), &second.buildgrid.build_store);
  EXPECT_EQ(&TheTextObjectCache(), &second.text_objects.cache);
  EXPECT_EQ(&TheColumnSources(), &second.Sources());
  EXPECT_EQ(&TheReport(), &second.exports.report);
  // An older session ending leaves the running one in place.
  first.reset();
  EXPECT_EQ(&TheErrorLog(), &second.Log());
}

// The context of a session draws on its own random source, format set, date order and
// registry.
TEST(Session, GenerationContextIsTheSessions) {
  Session session;
  GenerationContext ctx = session.Generation();
  EXPECT_EQ(&ctx.random, &session.generation.random);
  EXPECT_EQ(&ctx.formats, &session.settings.format_set);
  EXPECT_EQ(&ctx.date_order, &session.generation.date_order);
  EXPECT_EQ(&RegistryOf(ctx), &session.generation.registry);
  EXPECT_TRUE(session.generation.registry.Has(TSelectTypez::Integers));
}

// The one wiring of both programs: the settings file and date order it is given, and a column
// source for each row kind no generator makes.
TEST(Session, StartSessionWiresTheColumnSources) {
  SessionWiring wiring;
  wiring.settings_file = "/tmp/some.conf";
  wiring.date_order = DateOrder::DayMonthYear;
  auto session = StartSession(wiring);
  EXPECT_EQ(session->settings.store_path, "/tmp/some.conf");
  EXPECT_EQ(session->generation.date_order, DateOrder::DayMonthYear);
  for (const char* key : {"B", "P", "S", "TextObject"})
    EXPECT_NE(session->Sources().Find(key), nullptr) << key;
  EXPECT_EQ(session->Sources().Find("X"), nullptr);
}

}  // namespace
}  // namespace qz
