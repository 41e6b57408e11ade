#include "utilities/convert_dlg.h"

#include <QGroupBox>

#include "platform/application.h"
#include "platform/message_box.h"
#include "resources/ids.h"

namespace dovrek::utilities {

// The fields of one converter group, so both groups run through the same steps.
struct CConvertDlg::Group {
    int& direction;
    std::string& source;
    std::string& sourceUnit;
    std::string& result;
    std::string& resultUnit;
};

namespace {

constexpr ConverterGroup kGroups[] = {ConverterGroup::FeetInches, ConverterGroup::LitersFeet};

// The direction buttons: group and direction of each, in the order of the template.
struct DirectionButton {
    int id;
    ConverterGroup group;
    int direction;
};
constexpr DirectionButton kDirectionButtons[] = {
    {res::IDC_FEET_TO_INCHES, ConverterGroup::FeetInches, 0},
    {res::IDC_INCHES_TO_FEET, ConverterGroup::FeetInches, 1},
    {res::IDC_LITERS_TO_FEET, ConverterGroup::LitersFeet, 0},
    {res::IDC_FEET_TO_LITERS, ConverterGroup::LitersFeet, 1},
};

}  // namespace

CConvertDlg::CConvertDlg() : Dialog(res::IDD_CONVERT) {}

CConvertDlg::Group CConvertDlg::GroupFields(ConverterGroup group) {
    if (group == ConverterGroup::FeetInches) {
        return {m_nFeetInchesDirection, m_strFeetInchesSource, m_strFeetInchesSourceUnit,
                m_strFeetInchesResult, m_strFeetInchesResultUnit};
    }
    return {m_nLitersFeetDirection, m_strLitersFeetSource, m_strLitersFeetSourceUnit,
            m_strLitersFeetResult, m_strLitersFeetResultUnit};
}

void CConvertDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(res::IDC_FEETINCHES_RESULT, m_strFeetInchesResult);
    dx.Text(res::IDC_FEETINCHES_RESULT_UNIT, m_strFeetInchesResultUnit);
    dx.Text(res::IDC_LITERSFEET_RESULT_UNIT, m_strLitersFeetResultUnit);
    dx.Text(res::IDC_LITERSFEET_RESULT, m_strLitersFeetResult);
    dx.Radio(res::IDC_FEET_TO_INCHES, m_nFeetInchesDirection);
    dx.Radio(res::IDC_LITERS_TO_FEET, m_nLitersFeetDirection);
    dx.Text(res::IDC_FEETINCHES_SOURCE, m_strFeetInchesSource);
    dx.Text(res::IDC_FEETINCHES_SOURCE_UNIT, m_strFeetInchesSourceUnit);
    dx.Text(res::IDC_LITERSFEET_SOURCE_UNIT, m_strLitersFeetSourceUnit);
    dx.Text(res::IDC_LITERSFEET_SOURCE, m_strLitersFeetSource);
}

QString CConvertDlg::SpokenName(int id, const QString& label) const {
    const bool source = id == res::IDC_FEETINCHES_SOURCE || id == res::IDC_LITERSFEET_SOURCE;
    const bool result = id == res::IDC_FEETINCHES_RESULT || id == res::IDC_LITERSFEET_RESULT;
    const QWidget* edit = GetDlgItem(id);
    if ((!source && !result) || !edit || !Surface()) {
        return label;
    }
    QString group;
    for (const QGroupBox* box : Surface()->findChildren<QGroupBox*>()) {
        group = box->geometry().contains(edit->geometry()) ? box->title() : group;
    }
    return QStringLiteral("%1 (%2) %3")
        .arg(source ? QStringLiteral("From") : QStringLiteral("To"), group, label);
}

bool CConvertDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    for (ConverterGroup group : kGroups) {
        GroupFields(group).direction = 0;
    }
    for (ConverterGroup group : kGroups) {
        const ConversionDirection* row = FindConversionDirection(group, 0);
        Group g = GroupFields(group);
        g.sourceUnit = row->sourceUnit;
        g.resultUnit = row->resultUnit;
    }
    UpdateData(false);
    m_idle.Rearm();
    return true;
}

void CConvertDlg::OnEditChange(int id) {
    if (id == res::IDC_FEETINCHES_SOURCE || id == res::IDC_FEETINCHES_RESULT ||
        id == res::IDC_LITERSFEET_SOURCE || id == res::IDC_LITERSFEET_RESULT) {
        const idle::IdleBracket idle(m_idle);
        ConvertVolumes();
    }
}

void CConvertDlg::OnClicked(int id) {
    for (const DirectionButton& button : kDirectionButtons) {
        if (button.id == id) {
            const idle::IdleBracket idle(m_idle);
            SetDirection(button.group, button.direction);
            return;
        }
    }
}

void CConvertDlg::OnTimer(int /*id*/) {
    m_idle.OnTick();
}

void CConvertDlg::SetDirection(ConverterGroup group, int direction) {
    // The clicked auto radio button is already selected when the click arrives.
    UpdateData(true);
    const ConversionDirection* row = FindConversionDirection(group, direction);
    Group g = GroupFields(group);
    g.sourceUnit = row->sourceUnit;
    g.resultUnit = row->resultUnit;
    g.source.clear();
    g.result.clear();
    UpdateData(false);
    ConvertVolumes();
}

void CConvertDlg::ConvertVolumes() {
    UpdateData(true);
    for (ConverterGroup group : kGroups) {
        Group g = GroupFields(group);
        const UtilityAnswer answer = ConvertGroup(group, g.direction, g.source);
        if (answer.action == UtilityAction::Message) {
            platform::ShowMessage(this, answer.text);
        } else if (answer.action == UtilityAction::Result) {
            g.result = answer.text;
        }
    }
    UpdateData(false);
}

}  // namespace dovrek::utilities
