// One design as the command line runs it: the texts a user would type into the form, the
// driver-count rule, the requested coupling, then the engine's calculation.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/units.h"
#include "engine/design.h"

namespace dovrek::cli {

struct FieldKey {
    std::string_view key;  // JSON key
    std::string DesignForm::*text;
};

// The seventeen texts of the record under their JSON keys, in the form's order.
extern const std::array<FieldKey, 17> kFieldKeys;

std::optional<EnclosureType> EnclosureTypeNamed(std::string_view name);
std::optional<DriverCoupling> CouplingNamed(std::string_view name);
std::string_view CouplingName(DriverCoupling coupling);
extern const std::string_view kCouplingChoices;  // the valid names, for messages

struct DesignRequest {
    DesignForm form;  // texts, type and box-volume-edited flag; the coupling is ignored
    std::optional<DriverCoupling> coupling;
    Units units = Units::Form;  // of the volume and length texts, typed and shown
};

// The requested coupling's button is disabled after the driver-count rule. The text names
// the problem without a prefix.
struct CouplingRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DesignRun {
    DesignForm form;  // the record after the calculation
    CalcOutcome outcome;
    SuitabilityData suitability;
    bool ebpStored = false;
    Units units = Units::Form;
};

// Throws CouplingRefused.
DesignRun RunDesign(DesignRequest request);

// The rows, notices, EBP and verdict of a completed design, one per line.
std::string CompletedText(const DesignRun& run);

// The one-line JSON object of a design (without the line break).
void AppendDesignJson(std::string& out, const DesignRun& run);

inline constexpr std::string_view kIncompleteLine = "Incomplete: a needed value is empty or zero.";

}  // namespace dovrek::cli
