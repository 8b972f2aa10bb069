#pragma once
// CreateProfile: profile rows (Id "O") from the field objects of one table.
#include <functional>
#include <string>

#include "database/data_object_tree.h"
#include "database/event_log.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

// Fills profile from table's field objects that can be modified, are not skipped and have a
// usable type,
// in tree order: Id "O", Name the field, Type or Width by the column's class and date role.
// A profile with rows is first handed to new_layout; rows left after it mean failure.
// Stops with the add-row refusal when the profile is full (failure).
bool CreateProfile(DataProfile& profile, const DataObjectTree& tree, const std::string& table,
                   Prompter& prompter, EventLog* log, const std::function<void()>& new_layout);

}  // namespace qz
