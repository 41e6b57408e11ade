// The document behind one design form. The design data lives in the form, so the document
// stores nothing and reads nothing; its file is only a name.
#pragma once

#include "platform/document.h"
#include "platform/frames.h"

namespace dovrek::shell {

class CBackDoc : public platform::Document {
public:
    bool OnNewDocument() override;
    bool Serialize(QIODevice& file, bool storing) override;
};

// The child frame of a design form: caption and sizing border only, no title of its own.
class CBackFrame : public platform::ChildFrame {
    Q_OBJECT
protected:
    bool PreCreateWindow(unsigned& style) override;
};

}  // namespace dovrek::shell
