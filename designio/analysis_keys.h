// The keys of the analysis settings in a batch line's "analysis" object, beside the reader
// that takes them.
#pragma once

#include <string_view>

#include "engine/response.h"

namespace dovrek::designio {

// The batch key of a setting ("cabin_corner"); the command-line option is the same with
// dashes ("--cabin-corner").
std::string_view AnalysisSettingKey(AnalysisSetting setting);

}  // namespace dovrek::designio
