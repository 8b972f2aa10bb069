#pragma once
// Session: what one run of a program shares (settings and their store, the active format
// set, the date order, the random source, the generator registry and the column sources, the
// error log, the profile, the build store, the text-object cache, the report, the last export
// file). Each subsystem keeps its part; the session holds them together and is passed by
// reference. StartSession is the one wiring both programs use; tests build their own session.
#include <memory>
#include <optional>
#include <string>

#include "buildgrid/buildgrid_session.h"
#include "export/export_session.h"
#include "generation/file_scan.h"
#include "generation/generation_session.h"
#include "generation/value_generator.h"
#include "platform/platform_session.h"
#include "profile/profile_session.h"
#include "settings/settings_session.h"
#include "textobjects/textobjects_session.h"

namespace qz {

class Session {
 public:
  // Installs its parts as the running session's (transitional: see platform/session_slot.h),
  // replacing any session made before; the end of a session hands back the process's own.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  PlatformState platform;
  SettingsState settings;
  ProfileState profile;
  GenerationState generation;
  BuildGridState buildgrid;
  ExportState exports;
  TextObjectState text_objects;

  // The context generators of this session draw on.
  GenerationContext Generation();
  ErrorLog& Log() { return platform.error_log; }
  ColumnSources& Sources() { return generation.column_sources; }
};

// What differs between the programs' start-ups.
struct SessionWiring {
  std::string data_folder;    // the name data files
  std::string settings_file;  // the settings store; empty: its default place
  // Dates are read and written in the system's short date order until a format says
  // otherwise (the desktop program); unset keeps the default order.
  std::optional<DateOrder> date_order;
  ScanReporter scan_report;  // the scans' problems
  ScanStatus scan_status;    // the running scan's texts
};

// Makes the session of a program and wires it: the settings store's place, the date order,
// and the column sources (name data, file scans, text objects).
std::unique_ptr<Session> StartSession(const SessionWiring& wiring);

}  // namespace qz
