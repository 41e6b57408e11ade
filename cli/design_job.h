// One design as the command line runs it: the texts a user would type into the form, the
// driver-count rule, the requested coupling, then the engine's calculation.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/units.h"
#include "designio/design_names.h"
#include "designio/design_reader.h"
#include "engine/design.h"

namespace dovrek::cli {

using designio::CouplingCaption;
using designio::CouplingName;
using designio::CouplingNamed;
using designio::EnclosureTypeName;
using designio::EnclosureTypeNamed;
using designio::FieldKey;
using designio::kCouplingChoices;
using designio::kFieldKeys;

using DesignRequest = designio::DesignInput;

// The requested coupling's button is disabled after the driver-count rule. The text names
// the problem without a prefix.
struct CouplingRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DesignRun {
    DesignForm form;      // the record after the calculation
    CalcOutcome outcome;  // its suitability: a completed sealed or vented design's EBP
    Units units = Units::Form;
};

// Throws CouplingRefused.
// units: of the volume and length texts, as typed and as shown.
DesignRun RunDesign(DesignRequest request, Units units = Units::Form);
// The same in form units on run.form as it holds the request's texts, type and flag, reusing
// the storage of run's earlier results: a batch allocates nothing per line once its texts fit.
void RunDesignInPlace(DesignRun& run, std::optional<DriverCoupling> coupling);

// The rows, notices, EBP and verdict of a completed design, one per line.
std::string CompletedText(const DesignRun& run);

// The one-line JSON object of a design (without the line break).
void AppendDesignJson(std::string& out, const DesignRun& run);

inline constexpr std::string_view kIncompleteLine = "Incomplete: a needed value is empty or zero.";

// "Incomplete: --qtc is empty or zero.": the first option the design's type needs whose text
// is empty or zero, in the order the form reads them.
std::string IncompleteLine(const DesignForm& form);

}  // namespace dovrek::cli
