// The Speaker Database dialog: the user's driver library as a list (sortable, filtered as one
// types) with the chosen driver's fields beside it, and the commands that change it, each
// saved at once through the careful writer. "Use in form" hands the driver to whoever opened
// the dialog (the shell fills the active form, and the analysis window where there is one).
// A library that cannot be read is shown as far as it goes and never written.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "designio/driver_library.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace dovrek::drivers {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;

// Every field of a driver as a line edit named with its unit, in kDriverTexts and
// kDriverNumbers order.
class DriverFields : public QWidget {
    Q_OBJECT

public:
    DriverFields(bool editable, int columns, QWidget* parent = nullptr);
    void Show(const designio::Driver* driver);
    void ShowTexts(const FieldTexts& texts);
    FieldTexts Texts() const;
    QLineEdit* Field(std::string_view key) const;

private:
    std::vector<std::pair<std::string_view, QLineEdit*>> m_fields;
};

class CSpeakerDatabaseDlg : public QDialog {
    Q_OBJECT

public:
    CSpeakerDatabaseDlg(std::string libraryPath, QWidget* owner);

    // Seams for what asks the user, so that tests answer without a modal loop. Each has a
    // working default.
    std::function<bool(const QString& question)> confirm;
    std::function<std::optional<designio::DuplicateRule>()> askDuplicates;
    std::function<QString(bool save)> chooseFile;
    // The driver from the edit dialog, started from these texts; nothing when cancelled.
    std::function<std::optional<designio::Driver>(const FieldTexts& start, const QString& title)>
        editDriver;
    // The active form's Vas (litres), Fs, Qes and Qts for "Add from form"; empty without one.
    std::function<FieldTexts()> formTexts;

    // "Use in form" and "Add from form" need a form to work on.
    void SetFormAvailable(bool available);

    const designio::DriverLibrary& Library() const { return m_library; }
    bool Writable() const { return m_writable; }
    // The driver chosen in the list, or nothing.
    const designio::Driver* Current() const;
    bool Select(std::string_view name);
    QTreeWidget* List() const { return m_list; }
    QLineEdit* Filter() const { return m_filter; }
    QLabel* Notice() const { return m_notice; }
    DriverFields* Fields() const { return m_fields; }
    QPushButton* Button(std::string_view name) const;

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnDuplicate();
    void OnImport();
    void OnExport();
    void OnUseInForm();
    void OnAddFromForm();

signals:
    void useInForm(const designio::Driver& driver);

private:
    void Reload();
    void Fill();
    void ApplyFilter();
    void UpdateButtons();
    // Reads the file again before a change; false (and said) when it can no longer be read.
    bool Refresh();
    bool Save(const designio::DriverLibrary& changed);
    // A driver from the edit dialog added to the library and chosen in the list.
    void AddEdited(const FieldTexts& start, const QString& title);

    std::string m_path;
    designio::DriverLibrary m_library;
    bool m_writable = false;
    bool m_formAvailable = false;
    QString m_unreadable;
    QLineEdit* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_notice = nullptr;
    DriverFields* m_fields = nullptr;
    std::vector<std::pair<std::string_view, QPushButton*>> m_buttons;
};

}  // namespace dovrek::drivers
