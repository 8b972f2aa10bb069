#pragma once
// Loading the text objects of a profile before a build or an export: every head row's file is
// read once and the columns its rows name go into the cache.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "platform/progress.h"
#include "profile/data_profile.h"
#include "textobjects/text_object_cache.h"

namespace qz {

inline constexpr const char* kErrorLoadingTextObjects = "Error loading TextObjects";
inline constexpr const char* kErrorLoadingTextObjectsBuild = "Error loading Text Objects";
inline constexpr const char* kInsufficientTextObjectRows =
    "Error: Insufficient TextObject rows for required output data.";

// The folder of the open profile file: a stored path that does not exist is looked for there.
void SetTextObjectFolder(const std::string& folder);
const std::string& TextObjectFolder();

// The file a stored path names: the path itself when it exists; else, in folder, the path
// when it is relative, then its file name (after the last "/" or "\"), so that a profile and
// its files can move together. The path itself when none of them exists.
std::string ResolveTextObjectPath(const std::string& stored, const std::string& folder);

// The files the text objects of profile read (their stored paths resolved from the current
// text-object folder), each once: a run that reads them never writes over them.
std::vector<std::string> TextObjectFiles(const DataProfile& profile);

struct TextObjectLoadReport {
  bool ok = true;
  bool any_head = false;              // some TextObject row has a Range
  std::vector<std::string> messages;  // the loader's own messages, in order
  struct Source {
    std::string format;     // the head row's Format (the source file)
    std::int64_t rows = 0;  // data lines loaded
  };
  std::vector<Source> sources;
};

// Resets cache and loads every text object of profile, at most `rows` data lines each. A
// missing file gives path + " file not found.", a file that cannot be read or lacks a column a
// row names gives "Error loading " + path (the reason goes to log under code 109); either
// ends the load with ok false. A TextObject row whose object has no head row fails the same.
TextObjectLoadReport LoadTextObjects(const DataProfile& profile, std::int64_t rows,
                                     TextObjectCache& cache, Progress& progress, ErrorLog& log);

// The question asked when an object has fewer lines than rows are wanted.
std::string TextObjectShortageQuestion(const std::string& format, std::int64_t has,
                                       std::int64_t required);

}  // namespace qz
