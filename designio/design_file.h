// A design kept in a file: one JSON object in the shape of a batch line, marked with
// "format": "dovrek-design" and "version": 1, in UTF-8 and ending in a line break. The form's
// Ctrl+S writes it, Ctrl+O reads it back, and dovrek-calc batch takes it as a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "designio/design_reader.h"
#include "designio/driver_library.h"
#include "engine/design.h"

namespace dovrek::designio {

inline constexpr std::string_view kDesignFormat = "dovrek-design";
inline constexpr int kDesignVersion = 1;

// What a reader has found of the two marks.
struct DesignFileMarks {
    bool format = false;                  // "format" was read and is right
    std::optional<std::int64_t> version;  // "version" was read, whatever its number
};

// Lets reader take the two marks and the driver's record beside a design's own keys; each is
// checked when present. marks and driver, when given, record them; they must outlive the
// reader's use.
void AcceptDesignFileKeys(DesignReader& reader, DesignFileMarks* marks = nullptr,
                          std::optional<Driver>* driver = nullptr);

// The "fields" object of a design, its seventeen texts under their keys, as every design
// is written.
void AppendFieldsObject(std::string& out, const DesignForm& design);

// The file's whole text, with the record of the driver the form holds, so that the file
// carries everything an analysis needs.
std::string DesignFileText(const DesignForm& design, const Driver* driver = nullptr);

enum class DesignFileKind {
    Empty,       // no bytes at all: an empty form, as files were saved before designs were
    Design,      // design holds it
    NotADesign,  // why says so in one sentence
};

struct DesignFile {
    DesignFileKind kind = DesignFileKind::Empty;
    DesignForm design;
    std::optional<Driver> driver;
    std::string why;
};

// What the bytes of a file hold. A file must carry both marks; nothing is calculated.
DesignFile ReadDesignFile(std::string_view bytes);

// Why a file too large to be a design is refused, before it is read.
inline constexpr std::string_view kTooLargeForADesign =
    "It is larger than 1 MiB, far more than any design.";

}  // namespace dovrek::designio
