#pragma once
// The build store as plain tab-separated text: a header row of the column names, then rows
// 1..N, lines ended by CR LF. A tab, CR or LF inside a value is written as a space (as the
// text export's automation sources do), so every row stays one line of equal fields.
#include <string>

#include "buildgrid/build_store.h"
#include "platform/byte_sink.h"
#include "profile/data_profile.h"

namespace qz {

// Writes columns 1..P (the profile's rows in display order) of rows 1..rows. Throws
// SinkWriteError when the sink fails.
void WriteStoreText(const BuildStore& store, const DataProfile& profile, int rows, ByteSink& sink);

// Writes the text to path through a FileSink (a regular file is replaced only once it is
// whole; input, when given, is a file that must not be the target). Returns "" on success,
// else the error text naming the file and the reason.
std::string WriteStoreTextFile(const BuildStore& store, const DataProfile& profile, int rows,
                               const std::string& path, const std::string& input = {});

}  // namespace qz
