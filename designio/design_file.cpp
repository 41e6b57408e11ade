#include "designio/design_file.h"

#include "designio/design_names.h"
#include "designio/json_writer.h"

namespace dovrek::designio {

namespace {

// How every saved design begins.
std::string MarkedStart() {
    std::string start = "{\"format\":";
    AppendJsonString(start, kDesignFormat);
    return start;
}

}  // namespace

void AcceptDesignFileKeys(DesignReader& reader, DesignFileMarks* marks,
                          std::optional<Driver>* driver) {
    reader.Accept("driver", [driver](simdjson::dom::element value) -> Problem {
        Driver record;
        if (Problem problem = ReadDriverObject(value, record)) {
            return "\"driver\": " + *problem;
        }
        if (driver != nullptr) {
            *driver = std::move(record);
        }
        return std::nullopt;
    });
    reader.Accept("format", [marks](simdjson::dom::element value) -> Problem {
        if (!value.is_string() || value.get_string().value_unsafe() != kDesignFormat) {
            return "\"format\" must be \"" + std::string(kDesignFormat) + "\"";
        }
        if (marks != nullptr) {
            marks->format = true;
        }
        return std::nullopt;
    });
    reader.Accept("version", [marks](simdjson::dom::element value) -> Problem {
        const bool whole = value.is_int64();
        if (whole && marks != nullptr) {
            marks->version = value.get_int64().value_unsafe();
        }
        if (!whole || value.get_int64().value_unsafe() != kDesignVersion) {
            return "\"version\" must be " + std::to_string(kDesignVersion);
        }
        return std::nullopt;
    });
}

void AppendFieldsObject(std::string& out, const DesignForm& design) {
    out += '{';
    for (const FieldKey& f : kFieldKeys) {
        if (&f != &kFieldKeys.front()) {
            out += ',';
        }
        AppendJsonString(out, f.key);
        out += ':';
        AppendJsonString(out, design.*f.text);
    }
    out += '}';
}

std::string DesignFileText(const DesignForm& design, const Driver* driver) {
    std::string out = MarkedStart();
    out += ",\"version\":" + std::to_string(kDesignVersion) + ",\"type\":";
    AppendJsonString(out, EnclosureTypeName(design.m_nEnclosureType));
    out += ",\"coupling\":";
    AppendJsonString(out, CouplingName(design.m_nCoupling));
    out += ",\"box_volume_edited\":";
    out += design.m_bBoxVolumeEdited ? "true" : "false";
    out += ",\"fields\":";
    AppendFieldsObject(out, design);
    if (driver != nullptr) {
        out += ",\"driver\":" + DriverLine(*driver);
    }
    out += "}\n";
    return out;
}

DesignFile ReadDesignFile(std::string_view bytes) {
    DesignFile file;
    if (bytes.empty()) {
        return file;
    }
    file.kind = DesignFileKind::NotADesign;
    if (bytes.size() > kMaxInputBytes) {
        file.why = kTooLargeForADesign;
        return file;
    }
    DesignFileMarks marks;
    DesignReader reader;
    std::optional<Driver> driver;
    AcceptDesignFileKeys(reader, &marks, &driver);
    DesignInput input;
    Problem problem = reader.Read(bytes, input);
    // A design writes its mark first, so a file that does not begin with it, or fails before
    // it, is another program's; one cut short after it is a design that was damaged.
    const bool marked = marks.format || bytes.starts_with(MarkedStart());
    if (!marked) {
        file.why = "It is not a Dovrek design.";
        return file;
    }
    if (marks.version && *marks.version != kDesignVersion) {
        file.why = "It is a Dovrek design of version " + std::to_string(*marks.version) +
                   ", which this program cannot read.";
        return file;
    }
    if (!problem && !marks.version) {
        problem = "\"version\" is missing";
    }
    if (problem) {
        file.why = "It is a damaged Dovrek design: " + *problem + ".";
        return file;
    }
    file.kind = DesignFileKind::Design;
    file.design = input.form;
    file.design.m_nCoupling = input.coupling.value_or(DriverCoupling::None);
    file.driver = std::move(driver);
    return file;
}

}  // namespace dovrek::designio
