/*
 * Builds the running session. The constructor installs each subsystem's state into its
 * process-wide slot. The destructor hands the slots back only when this session is still the
 * current one, judged by the platform state alone. StartSession creates a session, applies the
 * wiring's settings path and date order, and then registers the name-data, text-object and
 * file-scan column sources.
 */
#include "session/session.h"

#include "export/file_scan_columns.h"
#include "export/name_columns.h"
#include "textobjects/text_object_sources.h"

namespace qz {

Session::Session() {
  InstallPlatformState(&platform);
  InstallSettingsState(&settings);
  InstallProfileState(&profile);
  InstallGenerationState(&generation);
  InstallBuildGridState(&buildgrid);
  InstallExportState(&exports);
  InstallTextObjectState(&text_objects);
}

Session::~Session() {
  // Only the running session hands its parts back; an older one ending leaves them be.
  if (&CurrentPlatformState() != &platform) return;
  // Hands the slots back in the reverse of the constructor's order.
  InstallTextObjectState(nullptr);
  InstallExportState(nullptr);
  InstallBuildGridState(nullptr);
  InstallGenerationState(nullptr);
  InstallProfileState(nullptr);
  InstallSettingsState(nullptr);
  InstallPlatformState(nullptr);
}

GenerationContext Session::Generation() {
  // The context holds a pointer to this session's registry, so it must not outlive the session.
  return {generation.random, settings.format_set, generation.date_order, &generation.registry};
}

std::unique_ptr<Session> StartSession(const SessionWiring& wiring) {
  auto session = std::make_unique<Session>();
  // The store path and date order are set before the sources are wired, because UseTextObjects is
  // given this session's settings.
  session->settings.store_path = wiring.settings_file;
  if (wiring.date_order) session->generation.date_order = *wiring.date_order;
  ColumnSources& sources = session->Sources();
  UseNameData(sources, wiring.data_folder);
  UseTextObjects(sources, session->text_objects.cache, session->settings.settings);
  UseFileScan(sources, wiring.scan_report, wiring.scan_status);
  return session;
}

}  // namespace qz
