#include "shell/back_doc.h"

namespace dovrek::shell {

bool CBackDoc::OnNewDocument() {
    return Document::OnNewDocument();
}

bool CBackDoc::Serialize(QIODevice& /*file*/, bool /*storing*/) {
    return true;
}

bool CBackFrame::PreCreateWindow(unsigned& style) {
    if (!ChildFrame::PreCreateWindow(style)) {
        return false;
    }
    style &= ~(platform::FRS_DOCTITLE | platform::FRS_SYSMENU | platform::FRS_MINIMIZEBOX |
               platform::FRS_MAXIMIZEBOX);
    return true;
}

}  // namespace dovrek::shell
