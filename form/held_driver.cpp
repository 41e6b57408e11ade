// The driver a design form holds from the driver library.
#include <QLabel>
#include <QLineEdit>

#include "engine/tuning.h"
#include "form/back_view.h"
#include "platform/workbench.h"
#include "resources/ids.h"

namespace dovrek::form {

namespace {

using namespace dovrek::res;

// Below the Configuration group, in dialog units.
constexpr int kDriverLabelLeft = 6, kDriverLabelTop = 218, kDriverLabelWidth = 128,
              kDriverLabelHeight = 10;

}  // namespace

void CBackView::HoldDriver(const designio::Driver& driver) {
    const idle::IdleBracket bracket(m_idle);
    const struct {
        int id;
        double value;
    } fills[] = {
        // The library keeps litres; a form in cubic feet gets them by the converter's factor.
        {IDC_VAS, m_units == DesignUnits::Metric ? *driver.vas : *driver.vas * CubicFeetPerLitre()},
        {IDC_FS, *driver.fs},
        {IDC_QES, *driver.qes},
        {IDC_QTS, *driver.qts},
    };
    for (const auto& f : fills) {
        if (auto* edit = Item<QLineEdit>(f.id)) {
            // Four decimals keep a litre figure within a hundredth of a percent.
            edit->setText(QString::fromStdString(designio::RoundedText(f.value, 4)));
        }
    }
    SetHeldDriver(driver);
}

void CBackView::RunForForm(const std::function<void()>& dialog) {
    const idle::IdleBracket bracket(m_idle);
    dialog();
}

void CBackView::SetHeldDriver(std::optional<designio::Driver> driver) {
    m_driver = std::move(driver);
    ShowHeldDriver();
}

void CBackView::ShowHeldDriver() {
    QWidget* surface = Surface();
    if (!surface || !platform::WorkbenchEnabled()) {
        return;
    }
    if (!m_driverLabel) {
        m_driverLabel = new QLabel(surface);
        m_driverLabel->setObjectName(QStringLiteral("heldDriver"));
        m_driverLabel->setGeometry(Units().ToPixels(kDriverLabelLeft, kDriverLabelTop,
                                                    kDriverLabelWidth, kDriverLabelHeight));
        m_driverLabel->setTextFormat(Qt::PlainText);
        m_driverLabel->setAccessibleName(QStringLiteral("Driver"));
    }
    const QString name = m_driver ? QString::fromStdString(m_driver->name) : QString();
    m_driverLabel->setText(QStringLiteral("Driver: ") + name);
    m_driverLabel->setAccessibleDescription(name);
    m_driverLabel->setVisible(m_driver.has_value());
}

}  // namespace dovrek::form
