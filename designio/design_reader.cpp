#include "designio/design_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "designio/design_names.h"

namespace dovrek::designio {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

std::string Quote(std::string_view text) {
    return '"' + Shortened(text) + '"';
}

Problem ParseProblem(simdjson::error_code error, std::string_view text) {
    // The JSON grammar allows no NUL anywhere; saying so beats a generic answer.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        return "not valid JSON: it holds a NUL byte";
    }
    switch (error) {
        case simdjson::UTF8_ERROR:
            return "not valid UTF-8";
        case simdjson::DEPTH_ERROR:
            return "nested deeper than 64 levels";
        case simdjson::UNESCAPED_CHARS:
            return "not valid JSON: a control character in a text is not escaped";
        case simdjson::NUMBER_ERROR:
            return "not valid JSON: a number is malformed or out of range";
        case simdjson::CAPACITY:
            return std::string(kTooLong);
        case simdjson::MEMALLOC:
            return "too large to read";
        default:
            return "not valid JSON";
    }
}

// Objects this small are searched for a key seen before; larger ones keep a set.
constexpr std::size_t kLinearKeys = 32;

// The first key, in document order, that occurs twice in one object at any level.
Problem DuplicateIn(element value) {
    if (value.is_array()) {
        const simdjson::dom::array items = value.get_array().value_unsafe();
        for (const element item : items) {
            if (Problem problem = DuplicateIn(item)) {
                return problem;
            }
        }
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    const object fields = value.get_object().value_unsafe();
    std::unordered_set<std::string_view> seen;
    if (fields.size() > kLinearKeys) {
        seen.reserve(fields.size());
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string_view key = it.key();
        bool twice = false;
        if (fields.size() > kLinearKeys) {
            twice = !seen.insert(key).second;
        } else {
            for (auto before = fields.begin(); before != it && !twice; ++before) {
                twice = before.key() == key;
            }
        }
        if (twice) {
            return "duplicate key " + Quote(key);
        }
        if (Problem problem = DuplicateIn(it.value())) {
            return problem;
        }
    }
    return std::nullopt;
}

// Keys are a few bytes long: compared in place, without a library call per candidate.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

Problem ReadFields(element value, DesignForm& form, std::array<bool, kFieldKeys.size()>& seen) {
    if (!value.is_object()) {
        return "\"fields\" must be an object";
    }
    const object texts = value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair entry : texts) {
        const std::string_view key = entry.key;
        const element text = entry.value;
        const auto field = std::find_if(kFieldKeys.begin(), kFieldKeys.end(),
                                        [key](const FieldKey& f) { return SameKey(f.key, key); });
        if (field == kFieldKeys.end()) {
            return "unknown field " + Quote(key);
        }
        bool& once = seen[std::size_t(field - kFieldKeys.begin())];
        if (once) {
            return "duplicate field " + Quote(key);
        }
        once = true;
        if (!text.is_string()) {
            return "field " + Quote(key) + " must be a text";
        }
        form.*field->text = text.get_string().value_unsafe();
    }
    return std::nullopt;
}

}  // namespace

std::string Shortened(std::string_view text) {
    constexpr std::size_t kKeep = 40;
    if (text.size() <= kKeep + 3) {
        return std::string(text);
    }
    std::size_t cut = kKeep;
    // Never inside a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

DesignReader::DesignReader() = default;

void DesignReader::Accept(std::string_view name, Decoder decoder) {
    m_extras.push_back({std::string(name), std::move(decoder)});
}

Problem DesignReader::Parse(std::string_view text, bool padded, element& root) {
    if (text.size() > kMaxInputBytes) {
        return std::string(kTooLong);
    }
    if (m_parser.max_depth() != kMaxDepth &&
        m_parser.allocate(std::max<std::size_t>(text.size(), 4096), kMaxDepth) !=
            simdjson::SUCCESS) {
        return "too large to read";
    }
    const auto parsed = m_parser.parse(text.data(), text.size(), !padded);
    if (parsed.error() != simdjson::SUCCESS) {
        return ParseProblem(parsed.error(), text);
    }
    root = parsed.value_unsafe();
    return std::nullopt;
}

Problem DesignReader::Check(std::string_view text, bool padded) {
    element root;
    return ReadValue(text, root, padded);
}

Problem DesignReader::ReadValue(std::string_view text, element& root, bool padded) {
    if (Problem problem = Parse(text, padded, root)) {
        return problem;
    }
    return DuplicateIn(root);
}

Problem DesignReader::Read(std::string_view text, DesignInput& design, bool padded) {
    return Read(text, design.form, design.coupling, padded);
}

Problem DesignReader::Read(std::string_view text, DesignForm& form,
                           std::optional<DriverCoupling>& coupling, bool padded) {
    element root;
    if (Problem problem = Parse(text, padded, root)) {
        return problem;
    }
    if (!root.is_object()) {
        return "not a design object";
    }
    return ReadObject(root.get_object().value_unsafe(), form, coupling);
}

Problem DesignReader::ReadObject(object top, DesignForm& form,
                                 std::optional<DriverCoupling>& coupling) {
    // The design's own keys first, then the callers'; each may occur once.
    constexpr std::string_view kOwn[] = {"type", "coupling", "box_volume_edited", "fields"};
    constexpr std::size_t kOwnCount = std::size(kOwn);
    std::vector<bool>& seen = m_seen;
    seen.assign(kOwnCount + m_extras.size(), false);
    m_fieldsNamed.fill(false);
    for (const auto [key, value] : top) {
        std::size_t which = 0;
        while (which < kOwnCount && !SameKey(kOwn[which], key)) {
            ++which;
        }
        if (which == kOwnCount) {
            while (which - kOwnCount < m_extras.size() && m_extras[which - kOwnCount].name != key) {
                ++which;
            }
        }
        if (which == seen.size()) {
            return "unknown key " + Quote(key);
        }
        if (seen[which]) {
            return "duplicate key " + Quote(key);
        }
        seen[which] = true;
        switch (which) {
            case 0: {
                const std::optional<EnclosureType> type =
                    value.is_string() ? EnclosureTypeNamed(value.get_string().value_unsafe())
                                      : std::nullopt;
                if (!type) {
                    return "\"type\" must be \"sealed\", \"vented\" or \"bandpass\"";
                }
                form.m_nEnclosureType = *type;
                break;
            }
            case 1:
                if (value.is_null()) {
                    break;
                }
                coupling = value.is_string() ? CouplingNamed(value.get_string().value_unsafe())
                                             : std::nullopt;
                if (!coupling) {
                    return "\"coupling\" must be " + std::string(kCouplingChoices);
                }
                break;
            case 2:
                if (!value.is_bool()) {
                    return "\"box_volume_edited\" must be true or false";
                }
                form.m_bBoxVolumeEdited = value.get_bool().value_unsafe();
                break;
            case 3:
                if (Problem problem = ReadFields(value, form, m_fieldsNamed)) {
                    return problem;
                }
                break;
            default: {
                if (Problem problem = DuplicateIn(value)) {
                    return problem;
                }
                if (Problem problem = m_extras[which - kOwnCount].decoder(value)) {
                    return problem;
                }
            }
        }
    }
    if (!seen[0]) {
        return "\"type\" is missing";
    }
    if (!seen[3]) {
        return "\"fields\" is missing";
    }
    return std::nullopt;
}

}  // namespace dovrek::designio
