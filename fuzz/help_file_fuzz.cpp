// The help-file parser on any bytes: it answers topics with an index, or nothing.
#include <QByteArray>
#include <cstdint>

#include "fuzz/require.h"
#include "platform/help.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto topics = dovrek::platform::ParseHelpFile(bytes);
    if (topics) {
        bool index = false;
        for (const dovrek::platform::HelpTopic& topic : *topics) {
            index = index || topic.name == QLatin1String(dovrek::platform::kHelpIndexTopic);
        }
        fuzz::Require(index);
    }
    return 0;
}
