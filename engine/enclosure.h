// The enclosure design engine in numbers: a driver and a box in, the box's figures out.
// Typed numbers arrive in single precision and counts as 16-bit integers, as the form holds
// them; formulas run in double and every named step is kept in single precision, so the
// figures agree to the hundredth with the shown results. Texts are the business of
// engine/design.h, which reads the form's fields into these values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace dovrek {

enum class EnclosureType : std::int16_t { Sealed = 0, Vented = 1, BandPass = 2 };

// How several drivers share the box; the numbers are the positions of the form's coupling
// buttons, None when no button is checked.
enum class DriverCoupling : std::int16_t {
    None = -1,
    AcousticCoupled = 0,
    Isobaric = 1,
    AcousticIsobaric = 2,
};

// Some of the four couplings, None included.
class CouplingSet {
public:
    constexpr CouplingSet() = default;
    constexpr CouplingSet(std::initializer_list<DriverCoupling> couplings) {
        for (const DriverCoupling c : couplings) {
            m_bits = static_cast<std::uint8_t>(m_bits | Bit(c));
        }
    }
    constexpr bool Contains(DriverCoupling coupling) const { return (m_bits & Bit(coupling)) != 0; }

    friend constexpr bool operator==(CouplingSet, CouplingSet) = default;

private:
    static constexpr std::uint8_t Bit(DriverCoupling c) {
        return static_cast<std::uint8_t>(1u << (static_cast<int>(c) + 1));
    }
    std::uint8_t m_bits = 0;
};

struct Driver {
    float vas = 0;  // cubic feet, of one driver
    float fs = 0;   // hertz
    float qes = 0;
    float qts = 0;
    std::int16_t count = 0;
    DriverCoupling coupling = DriverCoupling::None;
};

struct SealedBox {
    float qtc = 0;
};

struct VentedBox {
    float ventDiameter = 0;  // inches
    std::int16_t ventCount = 0;
    std::optional<float> boxVolume;  // cubic feet, as typed; absent: derived from the driver
};

struct BandPassBox {
    float ventDiameter = 0;  // inches; the one vent of the front chamber
    float sValue = 0;        // 0.4, 0.5, 0.6 or 0.7
    float f3l = 0;           // hertz
};

enum class CalcStatus { Completed, Incomplete, Rejected };

// Why a design whose values are all there cannot be built.
enum class DesignRefusal { None, QtcEqualsQts, BoxVolumeZero, SValueNotInTable };

enum class DesignNotice { VentTooShort, TooBoomy, ExcessiveCancellation };

// The warnings of a completed design, in the order they are to be shown; at most two.
class DesignNotices {
public:
    using value_type = DesignNotice;
    using const_iterator = const DesignNotice*;

    void Add(DesignNotice notice) { m_items[m_count++] = notice; }
    const DesignNotice* begin() const { return m_items.data(); }
    const DesignNotice* end() const { return m_items.data() + m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

private:
    std::array<DesignNotice, 2> m_items{};
    std::uint8_t m_count = 0;
};

enum class SuitabilityVerdict { SealedCabinet, VentedCabinet, Flexible };

// The driver's efficiency-bandwidth product, Fs / Qes unrounded, and what it suits.
struct Suitability {
    double ebp = 0;
    SuitabilityVerdict verdict = SuitabilityVerdict::SealedCabinet;

    friend bool operator==(const Suitability&, const Suitability&) = default;
};

// The unrounded values of a completed design. Zero where the type has no such value.
struct DesignValues {
    float vas = 0;  // cubic feet, after ScaleVasForDrivers
    float fs = 0;
    float qes = 0;
    float qts = 0;
    std::int16_t speakerCount = 0;
    double boxVolume = 0;  // cubic feet; band-pass: the sealed chamber; vented: typed or computed
    double f3 = 0;         // hertz; band-pass: the upper 3 dB point
    double boxFrequency = 0;
    double ripple = 0;           // decibels, vented
    double frontBoxVolume = 0;   // cubic feet
    double ventLength = 0;       // inches
    double gain = 0;             // decibels, band-pass
    float ventDiameter = 0;      // inches
    std::int16_t ventCount = 0;  // vented only; the band-pass box has one vent
};

struct DesignResult {
    CalcStatus status = CalcStatus::Completed;
    DesignRefusal refusal = DesignRefusal::None;  // when Rejected
    DesignValues values;                          // when Completed
    DesignNotices notices;                        // when Completed
    std::optional<Suitability> suitability;       // a completed sealed or vented design's
};

float ScaleVasForDrivers(float vas, std::int16_t count, DriverCoupling coupling);

// The couplings that a number of drivers can be wired in: only None for one driver or none.
CouplingSet CouplingsFor(std::int16_t count);
// The coupling that a change of the driver count leaves: the current one while the count
// allows it, otherwise the first the count allows.
DriverCoupling CouplingAfterCount(std::int16_t count, DriverCoupling current);

// Whether a value the design needs is zero, which leaves the design incomplete. A vented
// box's typed volume is not among them: a zero there is refused.
bool LacksValue(const Driver& driver, const SealedBox& box);
bool LacksValue(const Driver& driver, const VentedBox& box);
bool LacksValue(const Driver& driver, const BandPassBox& box);

DesignResult DesignSealed(const Driver& driver, const SealedBox& box);
DesignResult DesignVented(const Driver& driver, const VentedBox& box);
DesignResult DesignBandPass(const Driver& driver, const BandPassBox& box);

// The vented design's steps that follow from its box Vb (cubic feet) and tuning Fb (hertz),
// each named step kept in single precision: the length in inches of `count` round vents of
// `diameter` inches, the passband ripple in decibels, and the warnings they earn.
double VentLengthFor(float vb, float fb, float diameter, std::int16_t count);
double VentedRipple(float fb, double qts, double fs);
DesignNotices VentedNotices(double ventLength, double ripple);

Suitability SuitabilityOf(float fs, float qes);
SuitabilityVerdict SuitabilityVerdictFor(float ebp);

}  // namespace dovrek
