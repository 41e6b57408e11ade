// The JSON writer lives in designio/; these names keep the command line's callers short.
#pragma once

#include "designio/json_writer.h"

namespace dovrek::cli {

using designio::AppendJsonString;
using designio::AppendJsonStringOrNull;
using designio::JsonStringBound;
using designio::WriteJsonString;

}  // namespace dovrek::cli
