// The Cabinet Suitability dialog: the efficiency-bandwidth product of the last sealed or
// vented design and the one verdict it earns. The design form owns one for its whole life;
// the engine stores into it as SuitabilityData, so the value survives between showings.
#pragma once

#include "engine/design.h"
#include "platform/dialog.h"

namespace dovrek::form {

class CSuitabilityDlg : public platform::Dialog, public SuitabilityData {
    Q_OBJECT

public:
    CSuitabilityDlg();

    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;

    // The verdict label shown for the held value.
    static int VerdictLabel(float ebp);
};

}  // namespace dovrek::form
