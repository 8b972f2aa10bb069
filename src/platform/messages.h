#pragma once
// Messages several parts of the program show, declared once.

namespace qz {

// Asked before a running build, export or load is stopped.
inline constexpr const char* kStopQuestion = "Stop Quintara?";
// Shown when a build or export run stopped before its end.
inline constexpr const char* kStoppedCreatingData =
    "An error has occurred,\r\nVK has stopped creating data";
// The active format set could not be read.
inline constexpr const char* kFormatInitsError = "Error in reading Format Inits";

}  // namespace qz
