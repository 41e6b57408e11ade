// The unit converter: two independent groups, cubic feet with cubic inches and litres with
// cubic feet, each converting its source edit into its result edit at every keystroke in
// the direction its radio buttons choose. Construct without a parent and run with DoModal;
// nothing goes in or comes out.
#pragma once

#include <string>

#include "engine/volume_math.h"
#include "idle/idle_timer.h"
#include "platform/dialog.h"

namespace dovrek::utilities {

class CConvertDlg : public platform::Dialog {
public:
    CConvertDlg();

    std::string m_strFeetInchesResult;
    std::string m_strFeetInchesResultUnit;
    std::string m_strLitersFeetResultUnit;
    std::string m_strLitersFeetResult;
    int m_nFeetInchesDirection = -1;
    int m_nLitersFeetDirection = -1;
    std::string m_strFeetInchesSource;
    std::string m_strFeetInchesSourceUnit;
    std::string m_strLitersFeetSourceUnit;
    std::string m_strLitersFeetSource;
    idle::IdleTimer m_idle{*this};

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnEditChange(int id) override;
    void OnClicked(int id) override;
    void OnTimer(int id) override;
    // Two edits of the dialog show the same unit: each is named with its side and group.
    QString SpokenName(int id, const QString& label) const override;

private:
    struct Group;
    Group GroupFields(ConverterGroup group);
    void SetDirection(ConverterGroup group, int direction);
    void ConvertVolumes();
};

}  // namespace dovrek::utilities
