#include "shell/enclosure_app.h"

int main(int argc, char** argv) {
    dovrek::shell::CEnclosureApp app;
    return app.Run(argc, argv);
}
