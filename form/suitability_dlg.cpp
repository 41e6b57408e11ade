#include "form/suitability_dlg.h"

#include "engine/design.h"
#include "platform/application.h"
#include "resources/ids.h"

namespace dovrek::form {

namespace {
constexpr int kVerdictLabels[] = {res::IDC_VERDICT_SEALED, res::IDC_VERDICT_VENTED,
                                  res::IDC_VERDICT_FLEXIBLE};
}

CSuitabilityDlg::CSuitabilityDlg(const Suitability& suitability)
    : platform::Dialog(res::IDD_SUITABILITY),
      m_strEBP(FormatResult(suitability.ebp)),
      m_verdict(suitability.verdict) {}

void CSuitabilityDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(res::IDC_EBP, m_strEBP);
}

int CSuitabilityDlg::VerdictLabel(SuitabilityVerdict verdict) {
    switch (verdict) {
        case SuitabilityVerdict::SealedCabinet:
            return res::IDC_VERDICT_SEALED;
        case SuitabilityVerdict::VentedCabinet:
            return res::IDC_VERDICT_VENTED;
        case SuitabilityVerdict::Flexible:
            break;
    }
    return res::IDC_VERDICT_FLEXIBLE;
}

bool CSuitabilityDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    const int shown = VerdictLabel(m_verdict);
    for (const int label : kVerdictLabels) {
        ShowWindow(label, label == shown);
    }
    // The verdict is what a screen reader should say about the value.
    if (QWidget* edit = GetDlgItem(res::IDC_EBP)) {
        edit->setAccessibleDescription(QString::fromStdString(GetItemText(shown)));
    }
    return true;
}

}  // namespace dovrek::form
