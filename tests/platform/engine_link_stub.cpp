// Stands in for the engine's number rule until the engine is merged; the window tests
// never call it.
#include "engine/design.h"

namespace dovrek {
bool IsValidNumber(std::string_view, NumberKind) {
    return false;
}
}  // namespace dovrek
