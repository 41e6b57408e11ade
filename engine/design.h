// The enclosure design engine: the design record, the number rules shared by every
// calculator, and the sealed, vented and band-pass calculations. No window system here:
// the form moves data between this record and its controls and shows the messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dovrek {

enum class EnclosureType : std::int16_t { Sealed = 0, Vented = 1, BandPass = 2 };

// The position of the checked button of the form's coupling radio group.
enum class DriverCoupling : std::int16_t {
    None = -1,
    AcousticCoupled = 0,
    Isobaric = 1,
    AcousticIsobaric = 2,
};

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

// The efficiency-bandwidth product kept for the Cabinet Suitability dialog.
// -1 means no sealed or vented calculation has completed yet.
struct SuitabilityData {
    float m_fEBP = -1.0f;
    std::string m_strEBP;
};

enum class SuitabilityVerdict { SealedCabinet, VentedCabinet, Flexible };

enum class CalcStatus { Completed, Incomplete, Rejected };

struct CalcNotice {
    std::string text;
    // Put the keyboard focus into the Vent Diameter edit once this notice is closed.
    bool focusVentDiameter = false;

    friend bool operator==(const CalcNotice&, const CalcNotice&) = default;
};

// The unrounded values behind a completed design's texts, for what builds on the design
// (the response model, other units). Zero where the type has no such value.
struct DesignValues {
    float vas = 0;  // cubic feet, after ScaleVasForDrivers
    float fs = 0;
    float qes = 0;
    float qts = 0;
    std::int16_t speakerCount = 0;
    double boxVolume = 0;  // cubic feet; band-pass: the sealed chamber; vented: typed or computed
    double boxFrequency = 0;
    double frontBoxVolume = 0;   // cubic feet
    double ventLength = 0;       // inches
    float ventDiameter = 0;      // inches
    std::int16_t ventCount = 0;  // vented only; the band-pass box has one vent
};

struct CalcOutcome {
    CalcStatus status = CalcStatus::Completed;
    std::string message;  // the rejecting message, when Rejected
    std::vector<CalcNotice> notices;
    DesignValues values;  // when Completed
};

// Enabled state of the three coupling buttons, in the group's order.
struct CouplingButtons {
    bool acousticCoupled = false;
    bool isobaric = false;
    bool acousticIsobaric = false;

    friend bool operator==(const CouplingButtons&, const CouplingButtons&) = default;
};

enum class SpeakerCountAction { Nothing, Rejected, Applied };

struct SpeakerCountAnswer {
    SpeakerCountAction action = SpeakerCountAction::Nothing;
    std::string message;                             // when Rejected
    DriverCoupling coupling = DriverCoupling::None;  // when Applied
    bool countCleared = false;                       // when Applied
    CouplingButtons buttons;                         // when Applied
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

float ScaleVasForDrivers(float vas, std::int16_t count, DriverCoupling coupling);

// The driver-count rule on a record just read from the controls. When it applies, the
// record's coupling (and, for a count of 0, its count text) are updated as well.
SpeakerCountAnswer ApplySpeakerCount(DesignForm& form);

CalcOutcome CalculateDesign(DesignForm& form, SuitabilityData& suitability);
CalcOutcome CalculateSealed(DesignForm& form, SuitabilityData& suitability);
CalcOutcome CalculateVented(DesignForm& form, SuitabilityData& suitability);
CalcOutcome CalculateBandPass(DesignForm& form, SuitabilityData& suitability);

// Fs / Qes stored in single precision, its text from the double quotient.
void StoreEBP(SuitabilityData& suitability, float fs, float qes);

SuitabilityVerdict SuitabilityVerdictFor(float ebp);

}  // namespace dovrek
