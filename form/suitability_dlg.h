// The Cabinet Suitability dialog: the efficiency-bandwidth product of the last sealed or
// vented design and the one verdict it earns, built each time it is shown.
#pragma once

#include <string>

#include "engine/enclosure.h"
#include "platform/dialog.h"

namespace dovrek::form {

class CSuitabilityDlg : public platform::Dialog {
    Q_OBJECT

public:
    explicit CSuitabilityDlg(const Suitability& suitability);

    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;

    // The verdict label shown for a verdict.
    static int VerdictLabel(SuitabilityVerdict verdict);

    // The text of the read-only EBP field.
    std::string m_strEBP;

private:
    SuitabilityVerdict m_verdict;
};

}  // namespace dovrek::form
