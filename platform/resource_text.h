// Our texts (UTF-8, as the resources and the engine hold them) as the toolkit's strings.
#pragma once

#include <QString>
#include <string_view>

#include "platform/resource_catalog.h"

namespace dovrek::platform {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The string with that id; empty when the table has none.
inline QString String(int id) {
    return ToQString(LoadString(id));
}

}  // namespace dovrek::platform
