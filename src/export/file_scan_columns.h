#pragma once
#include "generation/file_scan.h"

namespace qz {

// Registers the build run's "S" filler and the direct export's "S" source; problems are told
// to report, the running scan's texts to status.
void UseFileScan(ScanReporter report, ScanStatus status = {});

}  // namespace qz
