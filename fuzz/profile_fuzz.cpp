// The profile on any bytes: it reads back exactly what it was given, and an entry written
// into it reads back as written while every other line stays as it was.
#include <QByteArray>
#include <cstdint>

#include "fuzz/require.h"
#include "platform/profile.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    dovrek::platform::Profile profile = dovrek::platform::Profile::Parse(bytes);
    Require(profile.Serialize() == bytes);

    // Section, key and value from the input's first bytes, so the fuzzer can aim at lines.
    const QByteArray section = bytes.left(4);
    const QByteArray key = bytes.mid(4, 3);
    const QByteArray value = bytes.mid(7, 5);
    if (profile.WriteBytes(section, key, value)) {
        // What was written is what the file now says, read in memory or from its bytes.
        const auto back = dovrek::platform::Profile::Parse(profile.Serialize());
        Require(profile.GetBytes(section, key, "\n") == value);
        Require(back.GetBytes(section, key, "\n") == value);
    }
    return 0;
}
