#include <cstdio>

#include "shell/display_check.h"
#include "shell/enclosure_app.h"

int main(int argc, char** argv) {
    if (!dovrek::shell::DisplayAvailable()) {
        std::fputs(dovrek::shell::kNoDisplayLine, stderr);
        return 1;
    }
    dovrek::shell::CEnclosureApp app;
    return app.Run(argc, argv);
}
