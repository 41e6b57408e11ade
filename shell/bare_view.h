// The design form's template shown with no behaviour of its own: the document windows'
// view until the design form proper takes its place.
#pragma once

#include "platform/form_view.h"
#include "resources/ids.h"

namespace dovrek::shell {

class CBareFormView : public platform::FormView {
    Q_OBJECT
public:
    CBareFormView() : FormView(res::IDD_BACKVIEW) {}

    void OnInitialUpdate() override {
        FormView::OnInitialUpdate();
        if (QWidget* frame = GetParentFrame()) {
            frame->showMaximized();
        }
    }
};

}  // namespace dovrek::shell
