#pragma once
// The date forms a bulk load sends: a server reads "yyyy-mm-dd" the same whatever its own
// date settings (PostgreSQL's DateStyle, MariaDB's sql_mode), where a text such as 03/04/2001
// is read day or month first by the server's choice.
#include <memory>

#include "profile/data_profile.h"
#include "settings/format_set.h"

namespace qz {

// A copy of the profile whose Dates, DateTimes and Times rows write "yyyy-mm-dd",
// "yyyy-mm-dd hh:nn:ss" (with ".zzz" when the rule writes milliseconds) and "hh:nn:ss". Start
// and Stop are read by the rule's own pattern and written in the new one, so the same values
// are drawn; a row whose Start or Stop does not read stays as it is (its generator says why).
std::unique_ptr<DataProfile> WithServerDates(const DataProfile& profile, const FormatSet& formats);

}  // namespace qz
