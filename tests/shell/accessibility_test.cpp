// What a screen reader is told about every window of the program: the role, name and
// description of each visible control, walked through Qt's accessibility tree and compared
// with one table.
#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "form/back_view.h"
#include "form/suitability_dlg.h"
#include "idle/idle_screen.h"
#include "platform/application.h"
#include "platform/control_bars.h"
#include "platform/help.h"
#include "platform/menus.h"
#include "resources/ids.h"
#include "resources/resource_types.h"
#include "shell/about_dlg.h"
#include "shell/enclosure_app.h"
#include "shell/main_frame.h"
#include "tests/support/window_seams.h"
#include "utilities/convert_dlg.h"
#include "utilities/dimensions_dlg.h"

using namespace dovrek;
using platform::Dialog;
using namespace Qt::StringLiterals;

namespace {

QString RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::RadioButton:
            return "radio button";
        case QAccessible::CheckBox:
            return "check box";
        case QAccessible::PushButton:
            return "push button";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::StaticText:
            return "label";
        case QAccessible::Grouping:
            return "grouping";
        case QAccessible::Graphic:
            return "image";
        case QAccessible::Dialog:
            return "dialog";
        case QAccessible::Window:
            return "window";
        case QAccessible::Document:
            return "document";
        case QAccessible::Client:
            return "filler";
        default:
            return QString::number(int(role));
    }
}

// "role|name|description" of the window and each visible control below it, in tree order;
// the containers that only hold controls (the form's scroll area, the template's surface)
// are left out.
QStringList Spoken(QWidget* window) {
    QStringList out;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* c = a->child(i);
            if (!c || c->state().invisible) {
                continue;
            }
            const bool holder = c->role() == QAccessible::Client && c->childCount() > 0;
            if (!holder && c->role() != QAccessible::ScrollBar) {
                out << RoleName(c->role()) + "|" + c->text(QAccessible::Name) + "|" +
                           c->text(QAccessible::Description);
            }
            walk(c);
        }
    };
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    out << RoleName(top->role()) + "|" + top->text(QAccessible::Name) + "|";
    walk(top);
    return out;
}

// What each window says, in tree order: "role|name|description".
const std::map<QString, QStringList> kHeard = {
    {"about",
     {
         u"dialog|About Vantrel|"_s,
         u"image|DOVREK DESIGN|"_s,
         u"label|For information regarding upgrades|"_s,
         u"label|to this program, call or write:|"_s,
         u"label|Kestovar Acoustics Ltd.|"_s,
         u"label|1187 Halvorn Road|"_s,
         u"label|Tarnwick, Ontario, Canada|"_s,
         u"label|N4T 2K8|"_s,
         u"label|Tel (519) 555-0143|"_s,
         u"label|Fax (519) 555-0198|"_s,
         u"label|© 1995 Kestovar|"_s,
         u"push button|OK|"_s,
     }},
    {"attract screen",
     {
         u"dialog|DOVREK DESIGN 1|"_s,
         u"label|DOVREK DESIGN 1|"_s,
         u"label|Kestovar|"_s,
         u"label|Halvorn|"_s,
         u"push button|OK|"_s,
         u"push button|About....|"_s,
     }},
    {"convert",
     {
         u"dialog|Convert Units|"_s,
         u"grouping|liters <--> cu. ft.|"_s,
         u"grouping|cu. ft. <--> cu. in.|"_s,
         // Two edits show "cu. ft.": each is named with its side and group.
         u"text|From (cu. ft. <--> cu. in.) cu. ft.|"_s,
         u"text|To (cu. ft. <--> cu. in.) cu. in.|"_s,
         u"radio button|cu. ft. --> cu. in.|"_s,
         u"radio button|cu. in. --> cu. ft.|"_s,
         u"text|From (liters <--> cu. ft.) liters|"_s,
         u"text|To (liters <--> cu. ft.) cu. ft.|"_s,
         u"radio button|liters --> cu. ft.|"_s,
         u"radio button|cu. ft. --> liters|"_s,
         u"push button|OK|"_s,
         u"label|cu. ft.|"_s,
         u"label|cu. in.|"_s,
         u"label|liters|"_s,
         u"label|cu. ft.|"_s,
     }},
    {"dimensions",
     {
         u"dialog|Calculate Dimensions|"_s,
         u"text|Width (in.)|"_s,
         u"text|Height (in.)|"_s,
         u"text|Length (in.)|"_s,
         u"radio button|cu. ft.|"_s,
         u"radio button|cu. in.|"_s,
         u"push button|OK|"_s,
         u"text|Target Volume|"_s,
         u"text|Current Volume|"_s,
         u"label|Target Volume:|"_s,
         u"label|Width (in.):|"_s,
         u"label|Height (in.):|"_s,
         u"label|Length (in.):|"_s,
         u"label|Current Volume:|"_s,
     }},
    {"form",
     {
         u"filler||"_s,
         u"grouping|Results|"_s,
         u"grouping|Configuration|"_s,
         u"grouping|Parameters|"_s,
         u"label|Volume (Vas):|"_s,
         u"text|Volume (Vas)|cu. ft."_s,
         u"label|cu. ft.|"_s,
         u"label|Resonance (Fs):|"_s,
         u"text|Resonance (Fs)|Hz"_s,
         u"label|Hz|"_s,
         u"label|Electrical Q (Qes):|"_s,
         u"text|Electrical Q (Qes)|"_s,
         u"label|Speaker Q (Qts):|"_s,
         u"text|Speaker Q (Qts)|"_s,
         u"label|Cabinet Q (Qtc):|"_s,
         u"text|Cabinet Q (Qtc)|"_s,
         u"label|Vent Diam.:|"_s,
         u"text|Vent Diam.|in."_s,
         u"label|in.|"_s,
         u"label|Number of Vents:|"_s,
         u"text|Number of Vents|"_s,
         u"label|S Value:|"_s,
         u"text|S Value|"_s,
         u"label|3dB Rolloff (F3L):|"_s,
         u"text|3dB Rolloff (F3L)|Hz"_s,
         u"label|Hz|"_s,
         u"label|Number of Speakers:|"_s,
         u"text|Number of Speakers|"_s,
         u"radio button|Acoustic Coupled|"_s,
         u"radio button|Isobaric|"_s,
         u"radio button|Acoustic/Isobaric|"_s,
         u"label|Box Volume: |"_s,
         u"text|Box Volume|cu. ft."_s,
         u"label|cu. ft.|"_s,
         u"label|F3 Point:|"_s,
         u"text|F3 Point|Hz"_s,
         u"label|Hz|"_s,
         u"label|Box Frequency:|"_s,
         u"text|Box Frequency|Hz"_s,
         u"label|Hz|"_s,
         u"label|Ripple:|"_s,
         u"text|Ripple|dB"_s,
         u"label|dB|"_s,
         u"label|Vent Length:|"_s,
         u"text|Vent Length|in."_s,
         u"label|in.|"_s,
         u"label|Front Box Vol.:|"_s,
         u"text|Front Box Vol.|cu. ft."_s,
         u"label|cu. ft.|"_s,
         u"label|Gain:|"_s,
         u"text|Gain|dB"_s,
         u"label|dB|"_s,
         u"push button|Calculate|"_s,
         u"push button|Suitability...|"_s,
     }},
    {"help",
     {
         u"window|Dovrek Help: Contents|"_s,
         u"push button|Contents|"_s,
         u"push button|Back|"_s,
         u"push button|Close|"_s,
         u"document|Dovrek Help: Contents|"_s,
         u"label||"_s,
         u"filler||"_s,
     }},
    {"suitability",
     {
         u"dialog|Cabinet Suitability|"_s,
         u"push button|OK|"_s,
         u"label|EBP:|"_s,
         u"text|EBP|- Flexible cabinet options"_s,
         u"label|- Flexible cabinet options|"_s,
     }},
    {"volume",
     {
         u"dialog|Calculate Dimensions For Volume|"_s,
         u"text|Volume|"_s,
         u"radio button|cu. ft.|"_s,
         u"radio button|cu. in.|"_s,
         u"push button|OK|"_s,
         u"push button|Cancel|"_s,
         u"label|Volume:|"_s,
     }},
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_frame;
    std::map<QString, QStringList> m_heard;

    // Runs a dialog through the interceptor and keeps what it says under its name.
    void Hear(const QString& window, Dialog& dialog) {
        platform::ModalInterceptor modal;
        modal.Expect([&](Dialog& d) {
            m_heard[window] = Spoken(&d);
            d.EndDialog(res::IDCANCEL);
        });
        dialog.DoModal();
    }

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(800, 600);
        m_frame->show();
        platform::SetMainWindow(m_frame.get());
        {
            platform::FakeClock clock;
            platform::ModalInterceptor modal;
            modal.Expect([](Dialog& d) { d.EndDialog(res::IDOK); });
            form::CBackView view;
            view.Create(nullptr);
            view.resize(900, 700);
            view.show();
            view.InitialUpdate();
            view.SetEnclosureType(EnclosureType::Vented);
            m_heard["form"] = Spoken(view.Surface());
        }
        {
            idle::CIdleScreenDlg screen;
            Hear("attract screen", screen);
        }
        {
            utilities::CVolumeDlg volume;
            Hear("volume", volume);
            utilities::CDimensionsDlg dimensions;
            dimensions.m_nUnit = VolumeUnit::CubicFeet;
            Hear("dimensions", dimensions);
            utilities::CConvertDlg convert;
            Hear("convert", convert);
        }
        {
            form::CSuitabilityDlg suitability(SuitabilityOf(30.0f, 0.4f));
            Hear("suitability", suitability);
            shell::CAboutDlg about;
            Hear("about", about);
        }
        {
            auto topics = platform::LoadHelpFile(QStringLiteral(DOVREK_HELP_FILE));
            QVERIFY(topics);
            platform::HelpViewer help(std::move(*topics));
            help.ShowTopic(platform::kHelpIndexTopic);
            help.show();
            m_heard["help"] = Spoken(&help);
        }
    }
    // The toolbar's buttons speak, and show as tips, the words of their menu commands; their
    // prompts and those of the menus go to the status bar.
    void theToolbarButtonsAreNamedAfterTheirCommands() {
        platform::SetMainWindow(nullptr);
        m_frame.reset();
        QTemporaryDir dir;
        platform::ModalInterceptor modal;
        modal.Expect([](Dialog& d) { d.EndDialog(res::IDOK); });
        shell::CEnclosureApp app;
        app.SetProfilePath(dir.filePath("dovrek.ini"));
        QVERIFY(app.InitInstance());
        auto* bar = app.Frame()->findChild<QToolBar*>();
        QVERIFY(bar);
        QStringList heard;
        QStringList tips;
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->defaultAction() || button->defaultAction()->isSeparator()) {
                continue;
            }
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            heard << RoleName(a->role()) + "|" + a->text(QAccessible::Name);
            tips << button->toolTip() + "|" + button->defaultAction()->statusTip();
        }
        // Every menu command, highlighted, puts its prompt in the status bar's message pane.
        auto* status = app.Frame()->findChild<platform::FrameStatusBar*>();
        QVERIFY(status);
        int prompts = 0;
        QWidget* menus = app.Frame()->menuWidget();
        std::function<void(QMenu*)> highlight = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    highlight(action->menu());
                } else if (const int command = platform::CommandOf(action)) {
                    action->showStatusText(menus);  // as a highlighted menu item does
                    const std::string_view prompt = res::LoadString(command);
                    QCOMPARE(status->Message(), QString::fromUtf8(prompt.data(), prompt.size()));
                    ++prompts;
                }
            }
        };
        for (QAction* top : menus->actions()) {
            highlight(top->menu());
        }
        QCOMPARE(prompts, 13);  // every item of the form's menus
        QCOMPARE(heard, (QStringList{"push button|Dimensions", "push button|Conversion",
                                     "push button|Print", "push button|About Dovrek",
                                     "push button|Help mode"}));
        QCOMPARE(tips,
                 (QStringList{"Dimensions|Determine dimensions for an enclosure of a given volume.",
                              "Conversion|Convert between different unit types.", "Print|",
                              "About Dovrek|Display program information, version number and "
                              "copyright",
                              "Help|Display help for clicked on buttons, menus and windows"}));
    }

    void cleanupTestCase() {
        platform::SetMainWindow(nullptr);
        m_frame.reset();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void everyWindowSaysWhatEachControlIs_data() {
        QTest::addColumn<QString>("window");
        for (const auto& [window, heard] : kHeard) {
            QTest::newRow(qPrintable(window)) << window;
        }
    }
    void everyWindowSaysWhatEachControlIs() {
        QFETCH(QString, window);
        QCOMPARE(m_heard[window], kHeard.at(window));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
