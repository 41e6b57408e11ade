// The names a design is written under in JSON: the seventeen field keys, the enclosure
// types and the couplings, shared by every reader and writer of designs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/design.h"

namespace dovrek::designio {

struct FieldKey {
    std::string_view key;  // JSON key
    std::string DesignForm::*text;
};

// The seventeen texts of the record under their JSON keys, in the form's order.
extern const std::array<FieldKey, 17> kFieldKeys;

std::optional<EnclosureType> EnclosureTypeNamed(std::string_view name);
std::string_view EnclosureTypeName(EnclosureType type);
std::optional<DriverCoupling> CouplingNamed(std::string_view name);
std::string_view CouplingName(DriverCoupling coupling);
// The caption of the coupling's button ("Acoustic Coupled"); empty for none.
std::string_view CouplingCaption(DriverCoupling coupling);
extern const std::string_view kCouplingChoices;  // the valid names, for messages

}  // namespace dovrek::designio
