/*
 * Shows a driver library file as a list and carries out the commands that change it. Reload reads
 * the file into m_library, Fill rebuilds the rows from it, and ApplyFilter hides rows and settles
 * which one is current. A row holds only its driver's name as a key, and Current looks that name
 * up in m_library. A changing command first gets the user's answers, then calls Refresh to read
 * the file again, edits a copy of m_library and gives it to Save. Refresh replaces m_library, so a
 * pointer from Current must not be used after it.
 */
#include "drivers/speaker_database_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "fileio/write_file.h"
#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"

namespace dovrek::drivers {

namespace {

using designio::Driver;
using designio::DriverLibrary;

QString Q(std::string_view text) {
    return platform::ToQString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// The values are the list's column numbers and must follow the order of the header labels. Columns
// from kFs on hold numbers, which DriverItem relies on when it sorts.
enum Column { kName, kMaker, kFs, kQts, kVas };

// Numbers sort by value, texts without regard to case.
class DriverItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // The shown text would sort 100 before 20, so the number that Fill stores under UserRole
        // is compared instead.
        if (column >= kFs) {
            return data(column, Qt::UserRole).toDouble() <
                   other.data(column, Qt::UserRole).toDouble();
        }
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QString LabelFor(std::string_view label, std::string_view unit) {
    return unit.empty() ? Q(label) + ":" : Q(label) + " (" + Q(unit) + "):";
}

// name is the key by which Button and UpdateButtons find the button again, so it must be spelled
// the same in the table and there.
struct ButtonDef {
    std::string_view name;
    const char* caption;
    void (CSpeakerDatabaseDlg::*slot)();
};

constexpr ButtonDef kButtons[] = {
    {"new", "&New...", &CSpeakerDatabaseDlg::OnNew},
    {"edit", "&Edit...", &CSpeakerDatabaseDlg::OnEdit},
    {"delete", "&Delete...", &CSpeakerDatabaseDlg::OnDelete},
    {"duplicate", "Dupli&cate...", &CSpeakerDatabaseDlg::OnDuplicate},
    {"import", "&Import...", &CSpeakerDatabaseDlg::OnImport},
    {"export", "E&xport...", &CSpeakerDatabaseDlg::OnExport},
    {"use", "&Use in form", &CSpeakerDatabaseDlg::OnUseInForm},
    {"add", "&Add from form", &CSpeakerDatabaseDlg::OnAddFromForm},
};

FieldTexts TextsOf(const Driver& d) {
    FieldTexts texts;
    for (const designio::DriverText& t : designio::kDriverTexts) {
        // A table entry without a member pointer stands for the driver's name, which is a plain
        // string and not an optional. Absent texts and numbers become empty strings, so every key
        // is in the result.
        const std::optional<std::string>* text = t.text ? &(d.*t.text) : nullptr;
        texts.emplace_back(t.key, text ? text->value_or("") : d.name);
    }
    for (const designio::DriverNumber& n : designio::kDriverNumbers) {
        const std::optional<double>& value = d.*n.value;
        texts.emplace_back(n.key, value ? designio::NumberText(*value) : "");
    }
    return texts;
}

// Answers the driver only when it was accepted. Cancelling or closing the dialog leaves result
// empty, and callers take that as nothing to do.
std::optional<Driver> EditInDialog(QWidget* owner, const FieldTexts& start, const QString& title) {
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    // Two columns keep every field and the buttons on a small screen.
    auto* fields = new DriverFields(true, 2, &dialog);
    fields->ShowTexts(start);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fields);
    layout->addWidget(buttons);
    std::optional<Driver> result;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK goes through this check and not straight to accept: a refused driver leaves the dialog
    // open with everything typed still there. A Problem that tests true holds the reason for the
    // refusal.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        Driver driver;
        if (const designio::Problem problem = designio::DriverFromTexts(fields->Texts(), driver)) {
            platform::ShowMessage(&dialog, "The driver is refused: " + *problem + ".");
            return;
        }
        result = std::move(driver);
        dialog.accept();
    });
    platform::CenterOnOwner(&dialog);
    dialog.exec();
    return result;
}

bool AskYesNo(QWidget* owner, const QString& question) {
    QMessageBox box(QMessageBox::Question, Q(platform::AppTitle()), question,
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Enter on the question must not delete anything by itself.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Cancel answers nothing, which is not the same as Keep: Keep goes on with the import, while
// nothing stops it.
std::optional<designio::DuplicateRule> AskRule(QWidget* owner) {
    QMessageBox box(QMessageBox::Question, Q(platform::AppTitle()),
                    QStringLiteral("Some drivers of the import have names the library holds."),
                    QMessageBox::Cancel, owner);
    QPushButton* keep = box.addButton(QStringLiteral("&Keep the library's"), QMessageBox::NoRole);
    QPushButton* replace = box.addButton(QStringLiteral("&Replace them"), QMessageBox::YesRole);
    QPushButton* rename =
        box.addButton(QStringLiteral("Re&name the new ones"), QMessageBox::YesRole);
    box.setDefaultButton(keep);
    box.exec();
    // The three added buttons have no standard button value that exec could return, so the clicked
    // button itself is compared.
    if (box.clickedButton() == keep) {
        return designio::DuplicateRule::Keep;
    }
    if (box.clickedButton() == replace) {
        return designio::DuplicateRule::Replace;
    }
    if (box.clickedButton() == rename) {
        return designio::DuplicateRule::Rename;
    }
    return std::nullopt;
}

// An empty answer means that no file was chosen. The name suggested for saving ends in .csv, and
// OnExport picks the format by that ending.
QString ChooseFile(QWidget* owner, bool save) {
    const std::unique_ptr<QFileDialog> dialog = platform::MakeFileDialog(
        owner, save ? platform::FileDialogKind::SaveAs : platform::FileDialogKind::Open,
        save ? QStringLiteral("drivers.csv") : QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().front();
}

}  // namespace

// columns must be at least 1, since the number of rows is found by dividing by it.
DriverFields::DriverFields(bool editable, int columns, QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    const int count = int(designio::kDriverTexts.size() + designio::kDriverNumbers.size());
    // Rounded up, and the fields run down one column before the next begins. With 13 fields in 2
    // columns there are 7 rows, and the field at index 8 goes to row 1 with its label in grid
    // column 2 and its edit in column 3.
    const int rows = (count + columns - 1) / columns;
    const auto add = [&](std::string_view key, std::string_view label, std::string_view unit) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Q(key));
        edit->setReadOnly(!editable);
        edit->setAccessibleName(Q(label));
        edit->setAccessibleDescription(Q(unit));
        auto* caption = new QLabel(LabelFor(label, unit), this);
        caption->setBuddy(edit);
        const int at = int(m_fields.size());
        layout->addWidget(caption, at % rows, 2 * (at / rows));
        layout->addWidget(edit, at % rows, 2 * (at / rows) + 1);
        // m_fields keeps a view of the key and not a copy, so the text behind it must outlive this
        // widget. Its size is also the position of the next field, hence the append comes last.
        m_fields.emplace_back(key, edit);
    };
    for (const designio::DriverText& t : designio::kDriverTexts) {
        add(t.key, t.label, {});
    }
    for (const designio::DriverNumber& n : designio::kDriverNumbers) {
        add(n.key, n.label, n.unit);
    }
}

void DriverFields::Show(const Driver* driver) {
    if (driver == nullptr) {
        for (auto& [key, edit] : m_fields) {
            edit->clear();
        }
        return;
    }
    ShowTexts(TextsOf(*driver));
}

// Each field is cleared first, so one that texts does not name ends up empty rather than keeping
// its old content. Keys that match no field are ignored, which lets a form supply just a few
// values.
void DriverFields::ShowTexts(const FieldTexts& texts) {
    for (auto& [key, edit] : m_fields) {
        edit->clear();
        for (const auto& [k, text] : texts) {
            if (k == key) {
                edit->setText(Q(text));
            }
        }
    }
}

FieldTexts DriverFields::Texts() const {
    FieldTexts texts;
    for (const auto& [key, edit] : m_fields) {
        texts.emplace_back(key, S(edit->text().trimmed()));
    }
    return texts;
}

QLineEdit* DriverFields::Field(std::string_view key) const {
    for (const auto& [k, edit] : m_fields) {
        if (k == key) {
            return edit;
        }
    }
    return nullptr;
}

CSpeakerDatabaseDlg::CSpeakerDatabaseDlg(std::string libraryPath, QWidget* owner)
    : QDialog(owner), m_path(std::move(libraryPath)) {
    setWindowTitle(QStringLiteral("Speaker Database"));
    // The defaults are set here and can be replaced once the dialog is constructed; nothing in the
    // constructor calls them.
    confirm = [this](const QString& question) { return AskYesNo(this, question); };
    askDuplicates = [this] { return AskRule(this); };
    chooseFile = [this](bool save) { return ChooseFile(this, save); };
    editDriver = [this](const FieldTexts& start, const QString& title) {
        return EditInDialog(this, start, title);
    };

    m_filter = new QLineEdit(this);
    m_filter->setAccessibleName(QStringLiteral("Find"));
    m_filter->setAccessibleDescription(QStringLiteral("name, maker or model"));
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    findLabel->setBuddy(m_filter);

    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(QStringLiteral("Drivers"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Maker"),
                             QStringLiteral("Fs (Hz)"), QStringLiteral("Qts"),
                             QStringLiteral("Vas (liters)")});
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(kName, Qt::AscendingOrder);

    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    // The notice quotes the path and problems found in the file; as plain text, anything in them
    // that looks like markup is shown as it is.
    m_notice->setTextFormat(Qt::PlainText);

    m_fields = new DriverFields(false, 1, this);

    auto* buttons = new QVBoxLayout;
    for (const ButtonDef& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the filter
        // field would then press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        buttons->addWidget(button);
        m_buttons.emplace_back(b.name, button);
    }
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto* left = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(findLabel);
    find->addWidget(m_filter);
    left->addLayout(find);
    left->addWidget(m_list, 1);
    left->addWidget(m_notice);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(m_fields, 2);
    layout->addLayout(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Filling and filtering the list move the current item too, so this handler also runs during
    // Fill and ApplyFilter. It must change neither the rows nor m_library.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        m_fields->Show(Current());
        UpdateButtons();
    });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        if (m_formAvailable) {
            OnUseInForm();
        }
    });
    // Comes after all widgets and connections, because filling the list updates the fields and
    // buttons through them.
    Reload();
    resize(900, 520);
}

// Assigning formTexts does not update any button by itself. Set it before this call so that "Add
// from form" takes it into account.
void CSpeakerDatabaseDlg::SetFormAvailable(bool available) {
    m_formAvailable = available;
    UpdateButtons();
}

// Whatever could be read is shown even when the file as a whole failed; m_writable is then false,
// which disables the changing buttons and makes Refresh refuse.
void CSpeakerDatabaseDlg::Reload() {
    designio::LibraryFile file = designio::LoadLibrary(m_path);
    m_writable = file.ok;
    m_library = std::move(file.library);
    QStringList notes;
    if (!file.ok) {
        // Both texts go in with a single arg call, so a path that happens to contain %2 is not
        // itself filled in.
        notes << QStringLiteral(
                     "The library %1 cannot be read (%2): nothing will be written to it.")
                     .arg(Q(m_path), Q(file.reason));
    }
    for (const DriverLibrary::Line& line : m_library.Lines()) {
        if (!line.driver) {
            notes << QStringLiteral("Line %1 is kept as it is and not read: %2.")
                         .arg(line.number)
                         .arg(Q(line.problem));
        }
    }
    m_notice->setText(notes.join('\n'));
    m_notice->setVisible(!notes.isEmpty());
    Fill();
}

void CSpeakerDatabaseDlg::Fill() {
    // m_library is already the new one here while the rows are still the old ones. The current
    // row's name is thus looked up in the new library, and a driver that has been removed or
    // renamed gives null; the first row is chosen then.
    const Driver* before = Current();
    const std::string keep = before ? before->name : std::string();
    m_list->clear();
    for (const Driver* d : m_library.Drivers()) {
        auto* item = new DriverItem(m_list);
        item->setText(kName, Q(d->name));
        // The name is stored apart from the shown text as the key for Current, Select and
        // ApplyFilter. It sits one role above UserRole, which holds the sort value in the number
        // columns.
        item->setData(kName, Qt::UserRole + 1, Q(d->name));
        item->setText(kMaker, Q(d->maker.value_or("")));
        // These three are read without a test, so every driver in the library must have them.
        const std::pair<Column, double> numbers[] = {
            {kFs, *d->fs}, {kQts, *d->qts}, {kVas, *d->vas}};
        for (const auto& [column, value] : numbers) {
            item->setText(column, Q(designio::NumberText(value)));
            item->setData(column, Qt::UserRole, value);
        }
    }
    if (keep.empty() || !Select(keep)) {
        m_list->setCurrentItem(m_list->topLevelItemCount() > 0 ? m_list->topLevelItem(0) : nullptr);
    }
    // New rows start out visible, so the filter text still in the field has to be applied again.
    ApplyFilter();
}

void CSpeakerDatabaseDlg::ApplyFilter() {
    const QString text = m_filter->text().trimmed();
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // d is used without a null test, so rows and m_library must agree: this may not run
        // between replacing m_library and rebuilding the rows.
        const Driver* d = m_library.Find(S(item->data(kName, Qt::UserRole + 1).toString()));
        // Joined by spaces, so that one search can run across the parts: "ten acme" finds a name
        // ending in "ten" by the maker Acme.
        const QString haystack =
            Q(d->name) + ' ' + Q(d->maker.value_or("")) + ' ' + Q(d->model.value_or(""));
        const bool shown = text.isEmpty() || haystack.contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown) {
            firstShown = item;
        }
    }
    // The choice moves only when its row is gone or hidden. When no row matches, firstShown is
    // null and the list has no current item.
    if (m_list->currentItem() == nullptr || m_list->currentItem()->isHidden()) {
        m_list->setCurrentItem(firstShown);
    }
    // Called directly as well as from the signal: hiding or showing a row changes what Current
    // answers, but currentItemChanged comes only when the item itself changes.
    m_fields->Show(Current());
    UpdateButtons();
}

const Driver* CSpeakerDatabaseDlg::Current() const {
    const QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    // A hidden row counts as no choice, so that no command acts on a driver the user cannot see.
    if (item == nullptr || item->isHidden()) {
        return nullptr;
    }
    return m_library.Find(S(item->data(kName, Qt::UserRole + 1).toString()));
}

// Compares whole names, case included. A row the filter hides can become the current item too, but
// Current answers null for as long as it stays hidden.
bool CSpeakerDatabaseDlg::Select(std::string_view name) {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (S(item->data(kName, Qt::UserRole + 1).toString()) == name) {
            m_list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

QPushButton* CSpeakerDatabaseDlg::Button(std::string_view name) const {
    for (const auto& [n, button] : m_buttons) {
        if (n == name) {
            return button;
        }
    }
    return nullptr;
}

void CSpeakerDatabaseDlg::UpdateButtons() {
    const bool chosen = Current() != nullptr;
    // Changing the library needs a writable file, and acting on one driver needs a choice. Export
    // stays enabled for an unreadable library because it writes to another file.
    const struct {
        std::string_view name;
        bool enabled;
    } states[] = {
        {"new", m_writable},
        {"edit", m_writable && chosen},
        {"delete", m_writable && chosen},
        {"duplicate", m_writable && chosen},
        {"import", m_writable},
        {"export", true},
        {"use", m_formAvailable && chosen},
        {"add", m_writable && m_formAvailable && formTexts != nullptr},
    };
    for (const auto& s : states) {
        if (QPushButton* button = Button(s.name)) {
            button->setEnabled(s.enabled);
        }
    }
}

// Replaces m_library and rebuilds the rows, so callers carry names or copies of drivers across
// this call, never pointers.
bool CSpeakerDatabaseDlg::Refresh() {
    // Another program (dovrek-calc, a second window) may have changed the file since it was
    // shown: each change starts from the file as it is now, so that none of theirs is lost.
    Reload();
    if (!m_writable) {
        platform::ShowMessage(this, "Cannot save the file\n" + m_path +
                                        "\nIt can no longer be read; nothing was changed.");
    }
    return m_writable;
}

// Takes an edited copy of m_library, which is replaced only after the write succeeded. Fill looks
// for the previously chosen name, so a caller that added or renamed a driver selects it
// afterwards.
bool CSpeakerDatabaseDlg::Save(const DriverLibrary& changed) {
    const fileio::WriteResult result = designio::SaveLibrary(m_path, changed);
    if (!result.ok) {
        // The library on disk and on screen stay as they were.
        platform::ShowMessage(this, "Cannot save the file\n" + m_path + "\n" + result.reason);
        return false;
    }
    m_library = changed;
    Fill();
    return true;
}

void CSpeakerDatabaseDlg::OnNew() {
    AddEdited({}, QStringLiteral("New Driver"));
}

void CSpeakerDatabaseDlg::AddEdited(const FieldTexts& start, const QString& title) {
    // The dialog comes before Refresh because it may stay open for long; the file is then read as
    // late as possible before the change.
    const std::optional<Driver> driver = editDriver(start, title);
    if (!driver) {
        return;
    }
    if (!Refresh()) {
        return;
    }
    // A copy, so that a refused driver or a failed write leaves m_library matching the file.
    DriverLibrary changed = m_library;
    if (const designio::Problem problem = changed.Add(*driver)) {
        platform::ShowMessage(this, "The driver is refused: " + *problem + ".");
        return;
    }
    if (Save(changed)) {
        Select(driver->name);
    }
}

void CSpeakerDatabaseDlg::OnEdit() {
    const Driver* current = Current();
    if (current == nullptr) {
        return;
    }
    // Copied for two reasons: Refresh replaces the library that current points into, and Replace
    // needs the old name to find the entry when the user has typed a new one.
    const std::string name = current->name;
    const std::optional<Driver> driver =
        editDriver(TextsOf(*current), QStringLiteral("Edit Driver"));
    if (!driver) {
        return;
    }
    if (!Refresh()) {
        return;
    }
    DriverLibrary changed = m_library;
    if (const designio::Problem problem = changed.Replace(name, *driver)) {
        platform::ShowMessage(this, "The driver is refused: " + *problem + ".");
        return;
    }
    if (Save(changed)) {
        Select(driver->name);
    }
}

void CSpeakerDatabaseDlg::OnDelete() {
    const Driver* current = Current();
    if (current == nullptr) {
        return;
    }
    // The name is what remains valid after Refresh, and the driver is removed by it from the
    // library as just read.
    const std::string name = current->name;
    if (!confirm(QStringLiteral("Delete the driver \"%1\" from the library?").arg(Q(name)))) {
        return;
    }
    if (!Refresh()) {
        return;
    }
    DriverLibrary changed = m_library;
    changed.Remove(name);
    Save(changed);
}

void CSpeakerDatabaseDlg::OnDuplicate() {
    const Driver* current = Current();
    if (current == nullptr) {
        return;
    }
    // A copy with a free name only starts the edit dialog. Nothing reaches the library unless the
    // user accepts it there, and the name can still be changed.
    Driver copy = *current;
    copy.name = m_library.FreeName(copy.name);
    AddEdited(TextsOf(copy), QStringLiteral("Duplicate Driver"));
}

// Checks the file and asks about duplicates before Refresh, so that cancelling or a bad file
// leaves the library and the list untouched.
void CSpeakerDatabaseDlg::OnImport() {
    const QString path = chooseFile(false);
    if (path.isEmpty()) {
        return;
    }
    // Before the open: a FIFO or a device could block it or never end.
    if (!QFileInfo(path).isFile()) {
        platform::ShowMessage(this,
                              "Cannot open the file\n" + S(path) + "\nIt is not a plain file.");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(this,
                              "Cannot open the file\n" + S(path) + "\n" + S(file.errorString()));
        return;
    }
    // One byte more than the limit is enough to tell a file that just fits from one that is too
    // large, without reading the rest. Were the limit 100, a file of 5000 bytes would yield 101
    // and be refused.
    const QByteArray bytes = file.read(qint64(designio::kMaxImportBytes) + 1);
    if (std::size_t(bytes.size()) > designio::kMaxImportBytes) {
        platform::ShowMessage(this, "Cannot open the file\n" + S(path) + "\n" +
                                        std::string(designio::kImportTooLarge));
        return;
    }
    const designio::ImportFile import =
        designio::ReadImport(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!import.problem.empty()) {
        platform::ShowMessage(this,
                              "Nothing is imported from " + S(path) + ": " + import.problem + ".");
        return;
    }
    // Keep stands when no question was needed. It then also decides for a name that another
    // program adds to the file before Refresh reads it.
    designio::DuplicateRule rule = designio::DuplicateRule::Keep;
    if (designio::HasDuplicates(m_library, import)) {
        const std::optional<designio::DuplicateRule> chosen = askDuplicates();
        if (!chosen) {
            return;
        }
        rule = *chosen;
    }
    if (!Refresh()) {
        return;
    }
    DriverLibrary changed = m_library;
    const designio::ImportReport report = designio::ApplyImport(changed, import, rule);
    // When nothing was taken the file is not rewritten, but the report below still says why. After
    // a failed write Save has already told the user, and a report of imported drivers would be
    // untrue.
    if (report.took > 0 && !Save(changed)) {
        return;
    }
    std::string text = report.Summary() + ".";
    for (const std::string& line : report.lines) {
        text += "\n" + line;
    }
    platform::ShowMessage(this, text);
}

void CSpeakerDatabaseDlg::OnExport() {
    const QString path = chooseFile(true);
    if (path.isEmpty()) {
        return;
    }
    const std::string target = S(path);
    // Writing the export over the library would lose the lines that Reload keeps but could not
    // read as drivers.
    if (fileio::SameFile(target, m_path)) {
        platform::ShowMessage(this, "Cannot save the file\n" + target +
                                        "\nIt is the library itself; an export holds only the "
                                        "drivers that could be read.");
        return;
    }
    // The ending alone picks the format, without regard to case: list.CSV is written as CSV, while
    // any other ending, or none, gives JSON lines.
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    // Takes all drivers of m_library as last read, including those the filter hides.
    const std::vector<const Driver*> drivers = m_library.Drivers();
    const std::string bytes =
        csv ? designio::DriversCsv(drivers) : designio::DriversJsonLines(drivers);
    const fileio::WriteResult result = fileio::WriteFileAtomically(target, bytes);
    if (!result.ok) {
        platform::ShowMessage(this, "Cannot save the file\n" + target + "\n" + result.reason);
    }
}

void CSpeakerDatabaseDlg::OnUseInForm() {
    if (const Driver* current = Current(); current && m_formAvailable) {
        // The receivers get a copy, since one of them could cause a reload that replaces the
        // library current points into.
        const Driver driver = *current;
        emit useInForm(driver);
    }
}

void CSpeakerDatabaseDlg::OnAddFromForm() {
    // Calling an empty std::function throws, so this is tested here and not left to the disabled
    // button.
    if (formTexts) {
        AddEdited(formTexts(), QStringLiteral("Add Driver from Form"));
    }
}

}  // namespace dovrek::drivers
