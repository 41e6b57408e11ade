#include "cli/args.h"

#include <algorithm>

namespace dovrek::cli {

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
    const auto it = m_values.find(name);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string ParsedArgs::ValueOrEmpty(std::string_view name) const {
    return Value(name).value_or(std::string());
}

std::vector<std::string> ParsedArgs::Values(std::string_view name) const {
    std::vector<std::string> out;
    const auto [first, last] = m_values.equal_range(name);
    for (auto it = first; it != last; ++it) {
        out.push_back(it->second);
    }
    return out;
}

bool ParsedArgs::Has(std::string_view name) const {
    return m_flags.contains(name) || m_values.contains(name);
}

ParsedArgs ParseArgs(std::span<const std::string_view> args, std::span<const OptionDef> defs) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with("--")) {
            parsed.m_positionals.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "help" && !inlineValue) {
            throw HelpRequested{};
        }
        const auto def = std::find_if(defs.begin(), defs.end(),
                                      [&](const OptionDef& s) { return s.name == name; });
        if (def == defs.end()) {
            throw UsageError("unknown option " + Quoted(std::string("--").append(name)));
        }
        const std::string option = "--" + std::string(name);
        if (parsed.Has(name) && !def->repeatable) {
            throw UsageError("option " + option + " given more than once");
        }
        if (!def->takesValue) {
            if (inlineValue) {
                throw UsageError("option " + option + " takes no value");
            }
            parsed.m_flags.emplace(name);
            continue;
        }
        if (inlineValue) {
            parsed.m_values.emplace(name, *inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.m_values.emplace(name, args[++i]);
        } else {
            throw UsageError("option " + option + " needs a value");
        }
    }
    return parsed;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "'";
    for (const char c : text.substr(0, kMaxShown)) {
        // Control characters would break the one line; other bytes are shown as they are.
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    if (text.size() > kMaxShown) {
        out += "...";
    }
    out += "'";
    return out;
}

}  // namespace dovrek::cli
