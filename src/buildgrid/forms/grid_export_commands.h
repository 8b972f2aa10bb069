#pragma once
// The build window's text and SQL exports: the wizard or dialog, the run into the file with
// the build window's progress window, the last export file, its view and its CRC.
#include <string>

#include "buildgrid/buildgrid_session.h"

namespace qz {

class TBuildingForm;

// The session's (see buildgrid/buildgrid_session.h).
GridExportState& TheGridExportState();

// Connects the window's export entries (text, SQL, view, CRC, chart) to the commands below.
void WireGridExports(TBuildingForm& form);

void RunGridTextExport(TBuildingForm& form);
void RunGridSqlExport(TBuildingForm& form);
void ViewGridExportFile(TBuildingForm& form);
void ShowGridExportCrc(TBuildingForm& form);
// The spreadsheet and document exports.
void RunGridExcelExport(TBuildingForm& form);
void RunGridWordExport(TBuildingForm& form);
// "Graph selected column values": the selected cells of one column as a line chart.
void RunGridChart(TBuildingForm& form);

}  // namespace qz
