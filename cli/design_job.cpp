/*
 * Runs one loudspeaker design on a form of text fields and renders the outcome. RunDesign converts
 * metric input to the form's units and back around RunDesignInPlace, which applies the speaker
 * count, then the coupling, then calculates, all on the form inside DesignRun. CompletedText and
 * AppendDesignJson read that finished run, the first through tables of result rows and the second
 * through kFieldKeys. IncompleteLine looks at the form alone and names an option that still has to
 * be filled in.
 */
#include "cli/design_job.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "cli/json_out.h"
#include "engine/messages.h"

namespace dovrek::cli {

namespace {

// Ends a refusal so that it still reads as a sentence when no count was typed: "for a speaker
// count of " followed by nothing would not.
std::string CountPhrase(const std::string& countText) {
    if (countText.empty()) {
        return "while the speaker count is empty";
    }
    return "for a speaker count of " + countText;
}

// Refusals speak of the form's buttons, which are what a user of the form would see.
void RequestCoupling(DesignForm& form, CouplingSet couplings, DriverCoupling requested,
                     const std::string& countText) {
    // Returning normally means the coupling was chosen. Any answer but Chosen and CouplingRequired
    // is worded as a disabled button.
    const CouplingChoice choice = ChooseCoupling(form, couplings, requested);
    if (choice == CouplingChoice::Chosen) {
        return;
    }
    // Built only on refusal: batch lines choose a coupling on the hot path.
    const std::string why =
        choice == CouplingChoice::CouplingRequired
            ? std::string("a coupling button is always checked ")
            : "the \"" + std::string(CouplingCaption(requested)) + "\" button is disabled ";
    throw CouplingRefused("coupling " + std::string(CouplingName(requested)) + " refused: " + why +
                          CountPhrase(countText));
}

// Volume and Length rows take their unit from the Units of the run; Other rows carry a fixed one.
enum class Quantity { Volume, Length, Other };

// The text is a pointer to a member of DesignForm, so one constant table serves every form and is
// read with form.*row.text.
struct ResultRow {
    std::string_view label;  // the form's label
    std::string DesignForm::*text;
    std::string_view unit;  // of Other quantities
    Quantity quantity = Quantity::Other;
};

// The unit is left empty because UnitOf supplies it. The blank at the end of the label is trimmed
// by CompletedText.
constexpr ResultRow kBoxVolume{"Box Volume: ", &DesignForm::m_strBoxVolume, "", Quantity::Volume};
constexpr ResultRow kF3{"F3 Point:", &DesignForm::m_strF3, "Hz"};
constexpr ResultRow kBoxFrequency{"Box Frequency:", &DesignForm::m_strBoxFrequency, "Hz"};
constexpr ResultRow kRipple{"Ripple:", &DesignForm::m_strRipple, "dB"};
constexpr ResultRow kVentLength{"Vent Length:", &DesignForm::m_strVentLength, "", Quantity::Length};
constexpr ResultRow kFrontBoxVolume{"Front Box Vol.:", &DesignForm::m_strFrontBoxVolume, "",
                                    Quantity::Volume};
constexpr ResultRow kGain{"Gain:", &DesignForm::m_strGain, "dB"};

// For kF3 this gives "Hz" in both unit systems, while kVentLength follows LengthUnitLabel.
std::string_view UnitOf(const ResultRow& row, Units units) {
    switch (row.quantity) {
        case Quantity::Volume:
            return VolumeUnitLabel(units);
        case Quantity::Length:
            return LengthUnitLabel(units);
        case Quantity::Other:
            break;
    }
    return row.unit;
}

// The rows each type writes, in the form's order.
constexpr ResultRow kSealedRows[] = {kBoxVolume, kF3};
constexpr ResultRow kVentedRows[] = {kBoxVolume, kF3, kBoxFrequency, kRipple, kVentLength};
constexpr ResultRow kBandPassRows[] = {kBoxVolume,      kF3,  kBoxFrequency, kVentLength,
                                       kFrontBoxVolume, kGain};

// Band-pass leaves the switch and shares the final return, so the function has a result on every
// path.
std::span<const ResultRow> RowsFor(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return kSealedRows;
        case EnclosureType::Vented:
            return kVentedRows;
        case EnclosureType::BandPass:
            break;
    }
    return kBandPassRows;
}

struct VerdictEntry {
    SuitabilityVerdict verdict;
    std::string_view name;
    std::string_view text;  // the suitability dialog's label
};

constexpr VerdictEntry kVerdicts[] = {
    {SuitabilityVerdict::SealedCabinet, "sealed", msg::kVerdictSealed},
    {SuitabilityVerdict::VentedCabinet, "vented", msg::kVerdictVented},
    {SuitabilityVerdict::Flexible, "flexible", msg::kVerdictFlexible},
};

// The run must have a suitability, as it is dereferenced without a test. The fallback is the third
// entry by position, so "flexible" has to stay there if kVerdicts is reordered.
const VerdictEntry& VerdictOf(const DesignRun& run) {
    const SuitabilityVerdict verdict = run.outcome.suitability->verdict;
    for (const VerdictEntry& e : kVerdicts) {
        if (e.verdict == verdict) {
            return e;
        }
    }
    return kVerdicts[2];
}

std::string_view StatusName(CalcStatus status) {
    switch (status) {
        case CalcStatus::Completed:
            return "completed";
        case CalcStatus::Incomplete:
            return "incomplete";
        case CalcStatus::Rejected:
            break;
    }
    return "rejected";
}

}  // namespace

// A metric request is converted and run once more through the default units, which therefore have
// to be the form's, or the call would not end.
DesignRun RunDesign(DesignRequest request, Units units) {
    if (units == Units::Metric) {
        // A copy, because request.form is overwritten next and ShowInMetric still needs the texts
        // as typed.
        const DesignForm typed = request.form;
        request.form = InFormUnits(typed, units);
        DesignRun metric = RunDesign(std::move(request));
        ShowInMetric(metric.form, typed, metric.outcome);
        // Set last, since RunDesignInPlace marks every run as being in the form's units.
        metric.units = Units::Metric;
        return metric;
    }
    DesignRun run;
    run.form = std::move(request.form);
    RunDesignInPlace(run, request.coupling);
    return run;
}

// The run may have been used before. Its outcome is cleared first because the path for a rejected
// count sets only status and message, and would otherwise keep old notices and an old suitability.
void RunDesignInPlace(DesignRun& run, std::optional<DriverCoupling> coupling) {
    run.units = Units::Form;
    run.outcome.status = CalcStatus::Completed;
    run.outcome.message.clear();
    run.outcome.notices.clear();
    run.outcome.suitability.reset();
    // A fresh form: no coupling chosen, and none to choose until a count is typed.
    run.form.m_nCoupling = DriverCoupling::None;
    // Taken before ApplySpeakerCount gets the form, so a refusal quotes the count as it was typed.
    const std::string countText = run.form.m_strSpeakerCount;

    const SpeakerCountAnswer answer = ApplySpeakerCount(run.form);
    if (answer.action == SpeakerCountAction::Rejected) {
        // The form shows this message as the count is typed; nothing is calculated with it.
        run.outcome.status = CalcStatus::Rejected;
        run.outcome.message = answer.message;
        return;
    }
    // Has to follow the count, whose answer lists the couplings to choose from. A refusal throws,
    // and then nothing is calculated.
    if (coupling) {
        RequestCoupling(run.form, answer.couplings, *coupling, countText);
    }
    run.outcome = CalculateDesign(run.form);
}

// Does not look at the status, so the caller should pass a completed run. A row reads like "F3
// Point: 38.20 Hz", and notices and suitability follow the rows.
std::string CompletedText(const DesignRun& run) {
    std::string out;
    for (const ResultRow& row : RowsFor(run.form.m_nEnclosureType)) {
        std::string_view label = row.label;
        while (label.ends_with(' ')) {
            label.remove_suffix(1);
        }
        // The form shows a ripple of -0.001 as "-0.00"; the command line says 0.00.
        const std::string& text = run.form.*row.text;
        // Both arms become string views, so the text is not copied.
        out.append(label).append(" ").append(text == "-0.00" ? std::string_view("0.00") : text);
        out.append(" ").append(UnitOf(row, run.units)).append("\n");
    }
    for (const CalcNotice& notice : run.outcome.notices) {
        out.append(notice.text).append("\n");
    }
    if (run.outcome.suitability) {
        out.append("EBP: ").append(FormatResult(run.outcome.suitability->ebp)).append("\n");
        out.append(VerdictOf(run).text).append("\n");
    }
    return out;
}

// Appends to whatever out already holds, which lets CutListJson place the design inside its own
// object.
void AppendDesignJson(std::string& out, const DesignRun& run) {
    using namespace std::literals;
    // The keys are plain ASCII names: written as they are, not through the escaping writer.
    static const std::array<std::string, kFieldKeys.size()> kFieldPrefixes = [] {
        std::array<std::string, kFieldKeys.size()> prefixes;
        for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
            // The comma belongs to the prefix of every key but the first, so the writing loop
            // needs no test for it.
            prefixes[i] = (i == 0 ? "\""s : ",\""s) + std::string(kFieldKeys[i].key) + "\":";
        }
        return prefixes;
    }();
    const bool rejected = run.outcome.status == CalcStatus::Rejected;
    // Only a rejected run shows its message; for the other two states the member is null.
    const std::string* message = rejected ? &run.outcome.message : nullptr;
    const std::string ebpText =
        run.outcome.suitability ? FormatResult(run.outcome.suitability->ebp) : std::string();
    const std::string* ebp = run.outcome.suitability ? &ebpText : nullptr;

    // Sized once for the longest the object can be, then written straight into place.
    constexpr std::size_t kFixedParts = 160;  // every literal, name and null below: 143
    // The writes below do not check for room, so this bound has to cover everything they put. A
    // longer literal or a new member must fit in kFixedParts or be added here.
    std::size_t bound = kFixedParts + JsonStringBound(message ? message->size() : 0) +
                        JsonStringBound(ebp ? ebp->size() : 0);
    for (const CalcNotice& notice : run.outcome.notices) {
        // The extra 1 is for the comma between notices.
        bound += JsonStringBound(notice.text.size()) + 1;
    }
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        bound += kFieldPrefixes[i].size() + JsonStringBound((run.form.*kFieldKeys[i].text).size());
    }
    const std::size_t old = out.size();
    // Growing may move the buffer, so p is taken only afterwards.
    out.resize(old + bound);
    char* p = out.data() + old;
    const auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
    // A null pointer writes null without quotes, whereas an empty string is still written as a
    // quoted string.
    const auto putOrNull = [&p, &put](const std::string* text) {
        if (text == nullptr) {
            put("null"sv);
        } else {
            p = WriteJsonString(p, *text);
        }
    };

    put("{\"status\":\""sv);
    put(StatusName(run.outcome.status));
    put("\",\"message\":"sv);
    putOrNull(message);
    put(",\"notices\":["sv);
    for (std::size_t i = 0; i < run.outcome.notices.size(); ++i) {
        if (i > 0) {
            *p++ = ',';
        }
        p = WriteJsonString(p, run.outcome.notices[i].text);
    }
    put("],\"ebp\":"sv);
    putOrNull(ebp);
    if (run.outcome.suitability) {
        put(",\"verdict\":\""sv);
        put(VerdictOf(run).name);
        put("\",\"coupling\":\""sv);
    } else {
        put(",\"verdict\":null,\"coupling\":\""sv);
    }
    put(CouplingName(run.form.m_nCoupling));
    put("\",\"fields\":{"sv);
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        put(kFieldPrefixes[i]);
        p = WriteJsonString(p, run.form.*kFieldKeys[i].text);
    }
    put("}"sv);
    // Runs in the form's units have no "units" member, so its absence means those units.
    if (run.units == Units::Metric) {
        put(",\"units\":\"metric\""sv);
    }
    put("}"sv);
    // Cuts off the unused part of the bound: with 60 characters before, 900 reserved and 700
    // written, out ends at 760.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Names the first missing option only, the common ones before those of the enclosure type: with fs
// empty and qtc zero, a sealed box is told about --fs.
std::string IncompleteLine(const DesignForm& form) {
    struct Needed {
        std::string_view option;
        const std::string DesignForm::*text;
    };
    static constexpr Needed kCommon[] = {
        {"vas", &DesignForm::m_strVas},
        {"fs", &DesignForm::m_strFs},
        {"qes", &DesignForm::m_strQes},
        {"qts", &DesignForm::m_strQts},
        {"speakers", &DesignForm::m_strSpeakerCount},
    };
    static constexpr Needed kSealed[] = {{"qtc", &DesignForm::m_strQtc}};
    static constexpr Needed kVented[] = {{"vent-diameter", &DesignForm::m_strVentDiameter},
                                         {"vents", &DesignForm::m_strVentCount}};
    static constexpr Needed kBandPass[] = {{"vent-diameter", &DesignForm::m_strVentDiameter},
                                           {"s", &DesignForm::m_strSValue},
                                           {"f3l", &DesignForm::m_strF3L}};
    // The lists differ in length, so they are turned into spans to give the choice one type.
    const std::span<const Needed> own = form.m_nEnclosureType == EnclosureType::Sealed ? kSealed
                                        : form.m_nEnclosureType == EnclosureType::Vented
                                            ? std::span<const Needed>(kVented)
                                            : std::span<const Needed>(kBandPass);
    for (const std::span<const Needed> group : {std::span<const Needed>(kCommon), own}) {
        for (const Needed& n : group) {
            const std::string& text = form.*n.text;
            // The number rule has already passed every text that got this far.
            if (text.empty() || std::strtod(text.c_str(), nullptr) == 0.0) {
                return "Incomplete: --" + std::string(n.option) + " is empty or zero.";
            }
        }
    }
    // Reached when all the listed options hold a nonzero number, so no single one can be named.
    return std::string(kIncompleteLine);
}

}  // namespace dovrek::cli
