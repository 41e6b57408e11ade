#include "cli/driver_options.h"

#include <stdexcept>

#include "designio/design_names.h"

namespace dovrek::cli {

namespace {

struct DriverField {
    std::string_view option;
    std::string DesignForm::*text;
    std::optional<double> designio::Driver::*value;
};

constexpr DriverField kDriverFields[] = {
    {"vas", &DesignForm::m_strVas, &designio::Driver::vas},
    {"fs", &DesignForm::m_strFs, &designio::Driver::fs},
    {"qes", &DesignForm::m_strQes, &designio::Driver::qes},
    {"qts", &DesignForm::m_strQts, &designio::Driver::qts},
};

// The text a user would type for the value: the library keeps litres, the form cubic feet,
// converted by the converter's factor as --units metric converts.
std::string FieldText(const DriverField& field, double value, Units units) {
    const std::string text = designio::NumberText(value);
    return field.text == &DesignForm::m_strVas && units == Units::Form ? LitresAsCubicFeet(text)
                                                                       : text;
}

std::string NotFound(std::string_view name, const std::string& path) {
    return "no driver named " + Quoted(name) + " in " + path;
}

}  // namespace

std::string LibraryPathOf(const ParsedArgs& parsed) {
    return parsed.Value(kLibraryOption.name).value_or(designio::DefaultLibraryPath());
}

designio::DriverLibrary ReadLibraryOrThrow(const std::string& path) {
    designio::LibraryFile file = designio::LoadLibrary(path);
    if (!file.ok) {
        throw std::runtime_error("cannot read the library " + path + ": " + file.reason);
    }
    return std::move(file.library);
}

ParsedArgs WithDriver(ParsedArgs parsed) {
    const std::optional<std::string> name = parsed.Value(kDriverOption.name);
    if (!name) {
        return parsed;
    }
    const std::string path = LibraryPathOf(parsed);
    const designio::DriverLibrary library = ReadLibraryOrThrow(path);
    const designio::Driver* driver = library.Find(*name);
    if (driver == nullptr) {
        throw UsageError(NotFound(*name, path));
    }
    const Units units = UnitsOf(parsed);
    for (const DriverField& f : kDriverFields) {
        if (!parsed.Has(f.option)) {
            parsed.Add(f.option, FieldText(f, *(driver->*f.value), units));
        }
    }
    // The cone and the coils belong to an analysis with a power; each option is filled only
    // where the one it needs is there (--sd alone is refused, --xmax needs --sd, --le and
    // --coils need --re).
    if (!parsed.Has("power")) {
        return parsed;
    }
    const struct {
        std::string_view option;
        std::string_view needs;
        std::optional<double> designio::Driver::*value;
    } kWithPower[] = {
        {"sd", "power", &designio::Driver::sd},    {"xmax", "sd", &designio::Driver::xmax},
        {"re", "power", &designio::Driver::re},    {"le", "re", &designio::Driver::le},
        {"coils", "re", &designio::Driver::coils},
    };
    for (const auto& f : kWithPower) {
        if (!parsed.Has(f.option) && parsed.Has(f.needs) && driver->*f.value) {
            parsed.Add(f.option, designio::NumberText(*(driver->*f.value)));
        }
    }
    return parsed;
}

void LineDrivers::AcceptIn(designio::DesignReader& reader) {
    reader.Accept("driver", [this](simdjson::dom::element value) -> designio::Problem {
        if (value.is_object()) {
            // A saved design's own record stands for itself, whatever the library holds.
            designio::Driver record;
            if (designio::Problem problem = designio::ReadDriverObject(value, record)) {
                return "\"driver\": " + *problem;
            }
            m_record = std::move(record);
            return std::nullopt;
        }
        if (!value.is_string()) {
            return "\"driver\" must be a name or a driver's record";
        }
        m_name = std::string(value.get_string().value_unsafe());
        return std::nullopt;
    });
}

designio::Problem LineDrivers::Fill(const designio::DesignReader& reader, DesignForm& form) {
    const designio::Driver* driver = m_record ? &*m_record : nullptr;
    if (m_name) {
        if (!m_library) {
            m_library = designio::LoadLibrary(m_path);
        }
        if (!m_library->ok) {
            return "cannot read the library " + m_path + ": " + m_library->reason;
        }
        driver = m_library->library.Find(*m_name);
        if (driver == nullptr) {
            return NotFound(*m_name, m_path);
        }
    }
    if (driver == nullptr) {
        return std::nullopt;
    }
    for (const DriverField& f : kDriverFields) {
        for (std::size_t i = 0; i < designio::kFieldKeys.size(); ++i) {
            if (designio::kFieldKeys[i].text == f.text && !reader.FieldsNamed()[i]) {
                form.*f.text = FieldText(f, *(driver->*f.value), m_units);
            }
        }
    }
    return std::nullopt;
}

}  // namespace dovrek::cli
