// The design reader on any bytes, with the writer as its oracle: whatever the reader accepts,
// written back by the project's writer, reads again as the same design; and any text the
// writer writes reads back as the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "designio/design_names.h"
#include "designio/design_reader.h"
#include "designio/json_writer.h"
#include "fuzz/require.h"

namespace {

using namespace dovrek;
using namespace dovrek::designio;

std::string Written(const DesignInput& design) {
    std::string out = "{\"type\":";
    const EnclosureType type = design.form.m_nEnclosureType;
    AppendJsonString(out, type == EnclosureType::Sealed   ? "sealed"
                          : type == EnclosureType::Vented ? "vented"
                                                          : "bandpass");
    out += ",\"coupling\":";
    if (design.coupling) {
        AppendJsonString(out, CouplingName(*design.coupling));
    } else {
        out += "null";
    }
    out += design.form.m_bBoxVolumeEdited ? ",\"box_volume_edited\":true" : "";
    out += ",\"fields\":{";
    for (const FieldKey& f : kFieldKeys) {
        out += &f == &kFieldKeys.front() ? "" : ",";
        AppendJsonString(out, f.key);
        out += ':';
        AppendJsonString(out, design.form.*f.text);
    }
    return out + "}}";
}

}  // namespace

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DesignReader reader;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    DesignInput design;
    const Problem problem = reader.Read(text, design);
    const Problem checked = reader.Check(text);
    if (!problem) {
        Require(!checked);
        DesignInput again;
        Require(!reader.Read(Written(design), again));
        Require(again.form.m_nEnclosureType == design.form.m_nEnclosureType);
        Require(again.form.m_bBoxVolumeEdited == design.form.m_bBoxVolumeEdited);
        Require(again.coupling == design.coupling);
        for (const FieldKey& f : kFieldKeys) {
            Require(again.form.*f.text == design.form.*f.text);
        }
    } else {
        Require(!problem->empty());
    }

    std::string quoted;
    AppendJsonString(quoted, text);
    simdjson::dom::parser parser;
    const auto parsed = parser.parse(quoted);
    Require(parsed.error() == simdjson::SUCCESS && parsed.value_unsafe().is_string());
    if (simdjson::validate_utf8(text.data(), text.size())) {
        Require(parsed.value_unsafe().get_string().value_unsafe() == text);
    }
    return 0;
}
