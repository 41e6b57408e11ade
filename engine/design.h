// The design inputs as the form holds them: the record of its seventeen texts, the number
// rules shared by every calculator, and the calculations read from those texts. A thin layer
// over engine/enclosure.h, which the form and the command line share: it reads the texts
// into numbers, asks the engine and writes the figures back as the texts the form shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/enclosure.h"

namespace dovrek {

// Any value other than Whole acts as Decimal.
enum class NumberKind : int { Whole = 1, Decimal = 2 };

// The data behind the design form: seventeen edit texts, the coupling, the type and the
// box-volume-edited flag.
struct DesignForm {
    std::string m_strVas;
    std::string m_strFs;
    std::string m_strQes;
    std::string m_strQts;
    std::string m_strQtc;
    std::string m_strVentDiameter;
    std::string m_strVentCount;
    std::string m_strSValue;
    std::string m_strF3L;
    std::string m_strSpeakerCount;
    std::string m_strBoxVolume;
    std::string m_strF3;
    std::string m_strBoxFrequency;
    std::string m_strRipple;
    std::string m_strVentLength;
    std::string m_strFrontBoxVolume;
    std::string m_strGain;
    DriverCoupling m_nCoupling = DriverCoupling::None;
    EnclosureType m_nEnclosureType = EnclosureType::Sealed;
    bool m_bBoxVolumeEdited = false;

    friend bool operator==(const DesignForm&, const DesignForm&) = default;
};

struct CalcNotice {
    std::string text;
    DesignNotice kind = DesignNotice::VentTooShort;

    friend bool operator==(const CalcNotice&, const CalcNotice&) = default;
};

// The text the form shows for a warning.
std::string_view NoticeText(DesignNotice notice);

struct CalcOutcome {
    CalcStatus status = CalcStatus::Completed;
    std::string message;  // the rejecting message, when Rejected
    std::vector<CalcNotice> notices;
    DesignValues values;                     // when Completed
    std::optional<Suitability> suitability;  // a completed sealed or vented design's
};

enum class SpeakerCountAction { Nothing, Rejected, Applied };

struct SpeakerCountAnswer {
    SpeakerCountAction action = SpeakerCountAction::Nothing;
    std::string message;                             // when Rejected
    DriverCoupling coupling = DriverCoupling::None;  // when Applied
    bool countCleared = false;                       // when Applied
    // The couplings open to choice: only None until a count of two or more applies.
    CouplingSet couplings{DriverCoupling::None};
};

// ASCII digits, and for Decimal at most one full stop. An empty text is valid.
bool IsValidNumber(std::string_view text, NumberKind kind);

// A text that passed IsValidNumber(Decimal), converted exactly as the calculators do:
// its decimal value in double precision (locale-independent).
double ConvertDecimal(std::string_view text);

// The lenient reading of a volume text: the longest leading part that forms a decimal
// number (leading blanks, sign, fraction and exponent allowed); 0 when there is none.
double ConvertLeadingDecimal(std::string_view text);

// Fixed point with two decimals, rounded first to 16 significant digits and then half
// away from zero, independent of the C library. Non-finite values show as "Infinite",
// "-Infinite" or "Undefined". A negative value that rounds to zero keeps its sign
// ("-0.00"), as "%.2f" shows it.
std::string FormatResult(double value);
// A length or volume to the hundredth as FormatResult shows it, but never "-0.00": what rounds
// to nothing has no sign.
std::string HundredthsText(double value);

// The driver-count rule on a record just read from the controls. When it applies, the
// record's coupling (and, for a count of 0, its count text) are updated as well.
SpeakerCountAnswer ApplySpeakerCount(DesignForm& form);

enum class CouplingChoice { Chosen, CouplingRequired, NotAllowed };

// A coupling asked for after the driver-count rule: taken into the record when it is one
// of the couplings open to choice. None is refused (CouplingRequired) once a count of two
// or more has chosen a coupling.
CouplingChoice ChooseCoupling(DesignForm& form, CouplingSet couplings, DriverCoupling requested);

CalcOutcome CalculateDesign(DesignForm& form);
CalcOutcome CalculateSealed(DesignForm& form);
CalcOutcome CalculateVented(DesignForm& form);
CalcOutcome CalculateBandPass(DesignForm& form);

}  // namespace dovrek
