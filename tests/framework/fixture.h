// A frame with a toolbar and status bar, one child frame holding a view with one edit
// field, and a command target at every level of the routing chain that records what it
// handled. Levels handle nothing until told.
#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "platform/control_bars.h"
#include "platform/document_app.h"
#include "platform/frames.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace fixture {

using namespace dovrek;

struct Log {
    std::vector<std::string> entries;
};
inline Log* g_log = nullptr;

// What one routing level handles, and what it sets in the command state.
struct Level {
    std::string name;
    std::set<int> handles;
    std::set<int> checked;

    bool Handle(int id) {
        if (!handles.count(id)) {
            return false;
        }
        if (g_log) {
            g_log->entries.push_back(name + ":" + std::to_string(id));
        }
        return true;
    }
    bool State(platform::CommandState& state) {
        if (!handles.count(state.id())) {
            return false;
        }
        if (checked.count(state.id())) {
            state.SetCheck(true);
        }
        return true;
    }
};

inline Level g_view{"view", {}, {}};
inline Level g_doc{"doc", {}, {}};
inline Level g_child{"child", {}, {}};
inline Level g_frame{"frame", {}, {}};
inline Level g_app{"app", {}, {}};

class View : public QWidget, public platform::CommandTarget {
public:
    View() : edit(new QLineEdit(this)) {
        edit->setObjectName("field");
        (new QVBoxLayout(this))->addWidget(edit);
    }
    void OnInitialUpdate() { ++initialUpdates; }
    bool OnCommand(int id) override { return g_view.Handle(id); }
    bool OnUpdateCommandState(platform::CommandState& s) override { return g_view.State(s); }

    QLineEdit* edit;
    int initialUpdates = 0;
};

class Doc : public platform::Document {
public:
    bool OnCommand(int id) override { return g_doc.Handle(id) || Document::OnCommand(id); }
    bool OnUpdateCommandState(platform::CommandState& s) override {
        return g_doc.State(s) || Document::OnUpdateCommandState(s);
    }
};

class Child : public platform::ChildFrame {
public:
    bool OnCommand(int id) override { return g_child.Handle(id); }
    bool OnUpdateCommandState(platform::CommandState& s) override { return g_child.State(s); }
};

class Frame : public platform::MdiFrame {
public:
    bool OnCommand(int id) override { return g_frame.Handle(id) || MdiFrame::OnCommand(id); }
    bool OnUpdateCommandState(platform::CommandState& s) override {
        return g_frame.State(s) || MdiFrame::OnUpdateCommandState(s);
    }

protected:
    int OnCreate() override {
        if (MdiFrame::OnCreate() == -1) {
            return -1;
        }
        auto* tools = new platform::CommandToolBar(res::IDW_TOOLBAR, this);
        addToolBar(tools);
        const std::string_view strip = res::BitmapPath(res::IDR_MAINFRAME);
        static constexpr int kButtons[] = {res::ID_ENCLOSURE_DIMENSIONS, platform::kSeparator,
                                           res::ID_FILE_PRINT, res::ID_APP_ABOUT};
        if (!tools->LoadBitmap(QString::fromUtf8(strip.data(), strip.size())) ||
            !tools->SetButtons(kButtons)) {
            return -1;
        }
        auto* status = new platform::FrameStatusBar(res::IDW_STATUS_BAR, this);
        setStatusBar(status);
        static constexpr int kPanes[] = {platform::kSeparator, res::ID_INDICATOR_CAPS,
                                         res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL};
        return status->SetIndicators(kPanes) ? 0 : -1;
    }
};

class App : public platform::DocumentApp {
public:
    bool InitInstance() override { return true; }
    bool OnCommand(int id) override { return g_app.Handle(id) || DocumentApp::OnCommand(id); }
    bool OnUpdateCommandState(platform::CommandState& s) override {
        return g_app.State(s) || DocumentApp::OnUpdateCommandState(s);
    }
};

inline void ResetLevels() {
    for (Level* l : {&g_view, &g_doc, &g_child, &g_frame, &g_app}) {
        l->handles.clear();
        l->checked.clear();
    }
}

// The application with its frame (menu 2, key table 2) and one child of document type 105.
struct Session {
    App app;
    Frame* frame = new Frame;
    platform::ChildFrame* child = nullptr;
    Log log;

    Session() {
        ResetLevels();
        g_log = &log;
        app.AddDocTemplate(std::make_unique<platform::DocumentTemplate>(
            res::IDR_BACKTYPE, [] { return std::make_unique<Doc>(); }, [] { return new Child; },
            platform::ViewClassOf<View>()));
        frame->LoadFrame(res::IDR_MAINFRAME);
        app.SetMainWindow(frame);
        frame->show();
        child = app.FirstDocTemplate()->OpenDocumentFile(*frame, {});
    }
    ~Session() {
        delete frame;
        g_log = nullptr;
    }
    View* view() const { return static_cast<View*>(child->View()); }
};

}  // namespace fixture
