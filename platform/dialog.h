// Modal dialogs built from a template. Construct without a parent; DoModal builds the
// controls over the owner (the window last active over the main frame), runs OnInitDialog,
// the modal loop, and destroys the controls again; the object and its fields stay.
//
//   class CMyDlg : public Dialog {
//   public:
//       CMyDlg() : Dialog(IDD_MY) {}
//       std::string m_strValue;
//       void DoDataExchange(DataExchange& dx) override { dx.Text(IDC_VALUE, m_strValue); }
//       bool OnInitDialog() override { Dialog::OnInitDialog(); ...; return true; }
//   };
//
// Commands (push buttons, Enter on the default button) go to OnCommand, then to the base
// handling of IDOK (OnOK: read the controls, end with 1) and IDCANCEL (OnCancel: end with
// 2; also Esc and the close box), then to the owner's OnCommand, then to the command sink
// (application.h).
#pragma once

#include <QDialog>
#include <string>

#include "platform/window.h"

namespace dovrek::platform {

class Dialog : public QDialog, public TemplateWindow {
    Q_OBJECT

public:
    // A template from the resources, or a template object (kept by reference).
    explicit Dialog(int templateId);
    explicit Dialog(const res::DialogTemplate& tpl);
    ~Dialog() override;

    // Answers the id that ended the dialog, or -1 when it could not be made.
    int DoModal();
    // Ends the modal run with result.
    void EndDialog(int result);

    // Base: shows the record in the controls (UpdateData(false)). Answer true to have the
    // focus put on the first enabled tab stop afterwards.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    bool RouteCommand(int id) override;

    // The window that owns the running dialog; nullptr outside DoModal.
    QWidget* Owner() const { return parentWidget(); }
    bool IsRunning() const { return m_running; }
    bool HasEnded() const { return m_ended; }
    std::string Caption() const;

    // The window a dialog or message box opened now would belong to: the active modal
    // widget, else the innermost running Dialog, else the active window, else MainWindow().
    static QWidget* FindOwner(const QWidget* except = nullptr);

protected:
    void reject() override;
    void OnReturnWithoutDefault() override;

private:
    int Run();

    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
};

}  // namespace dovrek::platform
