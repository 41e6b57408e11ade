// The calculations as the form runs them: its texts examined in the order the form's rules
// give, converted into the engine's numbers, and the figures written back as result texts.
#include "engine/design.h"

#include "engine/messages.h"
#include "engine/number_internal.h"

namespace dovrek {

using detail::AssignFormatResult;
using detail::FieldRead;
using detail::ReadDecimal;
using detail::ReadWhole;

namespace {

// Ends the calculation unless the text was read; an empty text ends it silently.
bool Examined(FieldRead read, std::string_view message, CalcOutcome& out) {
    // A successful read leaves the outcome untouched, so its status stays at the initial Completed
    // and the caller can go on to the next text.
    if (read == FieldRead::Ok) {
        return true;
    }
    if (read == FieldRead::Empty) {
        out.status = CalcStatus::Incomplete;
    } else {
        out.status = CalcStatus::Rejected;
        out.message.assign(message);
    }
    return false;
}

// The && chain stops at the first text that fails, so the order of the calls decides which message
// is shown: with both Vas and Qts invalid, only the Vas message appears. After a failure the later
// members of the driver are unread, so callers must return without using it.
bool ExamineDriver(const DesignForm& form, Driver& driver, CalcOutcome& out) {
    driver.coupling = form.m_nCoupling;
    return Examined(ReadDecimal(form.m_strVas, driver.vas), msg::kVasInvalid, out) &&
           Examined(ReadDecimal(form.m_strFs, driver.fs), msg::kFsInvalid, out) &&
           Examined(ReadDecimal(form.m_strQes, driver.qes), msg::kQesInvalid, out) &&
           Examined(ReadDecimal(form.m_strQts, driver.qts), msg::kQtsInvalid, out) &&
           Examined(ReadWhole(form.m_strSpeakerCount, driver.count), msg::kSpeakerCountInvalid,
                    out);
}

std::string_view RefusalText(DesignRefusal refusal) {
    switch (refusal) {
        case DesignRefusal::QtcEqualsQts:
            return msg::kQtcEqualsQts;
        case DesignRefusal::BoxVolumeZero:
            return msg::kBoxVolumeZero;
        case DesignRefusal::SValueNotInTable:
        case DesignRefusal::None:
            break;
    }
    // Reached by SValueNotInTable and by None. Answered asks for a text only when the status is
    // Rejected.
    return msg::kSValueNotInTable;
}

// The engine's answer as the form takes it; true when there are figures to write.
bool Answered(DesignResult&& result, CalcOutcome& out) {
    out.status = result.status;
    if (result.status == CalcStatus::Rejected) {
        out.message.assign(RefusalText(result.refusal));
    }
    // On any other status the values and suitability stay unset, and each caller returns before
    // writing a figure into the form.
    if (result.status != CalcStatus::Completed) {
        return false;
    }
    for (const DesignNotice notice : result.notices) {
        out.notices.push_back({std::string(NoticeText(notice)), notice});
    }
    out.values = result.values;
    out.suitability = result.suitability;
    return true;
}

}  // namespace

std::string_view NoticeText(DesignNotice notice) {
    switch (notice) {
        case DesignNotice::VentTooShort:
            return msg::kLargerVentDiameter;
        case DesignNotice::TooBoomy:
            return msg::kTooBoomy;
        case DesignNotice::ExcessiveCancellation:
            break;
    }
    return msg::kExcessiveCancellation;
}

// An empty or invalid count returns before the record is touched, so the coupling already stored
// survives.
SpeakerCountAnswer ApplySpeakerCount(DesignForm& form) {
    SpeakerCountAnswer answer;
    std::int16_t count = 0;
    switch (ReadWhole(form.m_strSpeakerCount, count)) {
        case FieldRead::Empty:
            return answer;
        case FieldRead::Invalid:
            answer.action = SpeakerCountAction::Rejected;
            answer.message.assign(msg::kSpeakerCountInvalid);
            return answer;
        case FieldRead::Ok:
            break;
    }
    // The old coupling is kept only where the count allows it: Isobaric stays with 2 drivers,
    // becomes AcousticCoupled with 4, and becomes None with 1. The result is therefore always one
    // of the couplings offered by CouplingsFor below.
    form.m_nCoupling = CouplingAfterCount(count, form.m_nCoupling);
    answer.action = SpeakerCountAction::Applied;
    answer.coupling = form.m_nCoupling;
    answer.couplings = CouplingsFor(count);
    // A count of 0 has already set the coupling to None above; with the text emptied, a later
    // calculation ends at the count as Incomplete, without a message.
    if (count == 0) {
        form.m_strSpeakerCount.clear();
        answer.countCleared = true;
    }
    return answer;
}

// A refusal leaves the record as it was. None is itself a member of the set while the count is
// below two, so asking for it then is Chosen, not CouplingRequired.
CouplingChoice ChooseCoupling(DesignForm& form, CouplingSet couplings, DriverCoupling requested) {
    if (!couplings.Contains(requested)) {
        return requested == DriverCoupling::None ? CouplingChoice::CouplingRequired
                                                 : CouplingChoice::NotAllowed;
    }
    form.m_nCoupling = requested;
    return CouplingChoice::Chosen;
}

CalcOutcome CalculateSealed(DesignForm& form) {
    CalcOutcome out;
    Driver driver;
    SealedBox box;
    // The engine runs last in this chain, only once every text has been read. An early return
    // leaves the earlier result texts in the form.
    if (!ExamineDriver(form, driver, out) ||
        !Examined(ReadDecimal(form.m_strQtc, box.qtc), msg::kQtcInvalid, out) ||
        !Answered(DesignSealed(driver, box), out)) {
        return out;
    }
    AssignFormatResult(form.m_strBoxVolume, out.values.boxVolume);
    AssignFormatResult(form.m_strF3, out.values.f3);
    return out;
}

CalcOutcome CalculateVented(DesignForm& form) {
    CalcOutcome out;
    Driver driver;
    VentedBox box;
    if (!ExamineDriver(form, driver, out) ||
        !Examined(ReadDecimal(form.m_strVentDiameter, box.ventDiameter), msg::kVentDiameterInvalid,
                  out) ||
        !Examined(ReadWhole(form.m_strVentCount, box.ventCount), msg::kVentCountInvalid, out)) {
        return out;
    }
    // The typed volume is looked at only after the zero tests.
    if (form.m_bBoxVolumeEdited && !LacksValue(driver, box)) {
        // An empty typed volume ends as Incomplete; a typed 0 is read without complaint and then
        // rejected by the engine as BoxVolumeZero.
        float typed = 0;
        if (!Examined(ReadDecimal(form.m_strBoxVolume, typed), msg::kBoxVolumeInvalid, out)) {
            return out;
        }
        // Setting the optional switches DesignVented from computing the volume to using this one,
        // so it must stay unset unless a volume was typed and read.
        box.boxVolume = typed;
    }
    if (!Answered(DesignVented(driver, box), out)) {
        return out;
    }
    const DesignValues& v = out.values;
    // A typed volume keeps its own text: "2.5" is not rewritten as "2.50".
    if (!box.boxVolume) {
        AssignFormatResult(form.m_strBoxVolume, v.boxVolume);
    }
    AssignFormatResult(form.m_strF3, v.f3);
    AssignFormatResult(form.m_strBoxFrequency, v.boxFrequency);
    AssignFormatResult(form.m_strVentLength, v.ventLength);
    AssignFormatResult(form.m_strRipple, v.ripple);
    return out;
}

CalcOutcome CalculateBandPass(DesignForm& form) {
    CalcOutcome out;
    Driver driver;
    BandPassBox box;
    // The S text must match a table entry exactly, so 0.45 is rejected by the engine, while a 0
    // ends as Incomplete before the table is searched. No vent count is read, because the engine
    // reckons with one vent.
    if (!ExamineDriver(form, driver, out) ||
        !Examined(ReadDecimal(form.m_strVentDiameter, box.ventDiameter), msg::kVentDiameterInvalid,
                  out) ||
        !Examined(ReadDecimal(form.m_strSValue, box.sValue), msg::kSValueInvalid, out) ||
        !Examined(ReadDecimal(form.m_strF3L, box.f3l), msg::kF3LInvalid, out) ||
        !Answered(DesignBandPass(driver, box), out)) {
        return out;
    }
    const DesignValues& v = out.values;
    AssignFormatResult(form.m_strF3, v.f3);
    AssignFormatResult(form.m_strBoxVolume, v.boxVolume);
    AssignFormatResult(form.m_strFrontBoxVolume, v.frontBoxVolume);
    AssignFormatResult(form.m_strBoxFrequency, v.boxFrequency);
    AssignFormatResult(form.m_strVentLength, v.ventLength);
    AssignFormatResult(form.m_strGain, v.gain);
    return out;
}

CalcOutcome CalculateDesign(DesignForm& form) {
    switch (form.m_nEnclosureType) {
        case EnclosureType::Sealed:
            return CalculateSealed(form);
        case EnclosureType::Vented:
            return CalculateVented(form);
        case EnclosureType::BandPass:
            return CalculateBandPass(form);
    }
    // A type the form cannot set: nothing to calculate, nothing shown.
    CalcOutcome out;
    // The status starts as Completed, so without this line the caller would take the empty outcome
    // for a finished design.
    out.status = CalcStatus::Incomplete;
    return out;
}

}  // namespace dovrek
