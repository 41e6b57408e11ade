// Command-line parsing shared by every command: "--name value", "--name=value", flags, and
// positional arguments. Any problem is a UsageError, reported as one line with exit status 2.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dovrek::cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "--help" in the place of an option, for any command: main prints the usage.
struct HelpRequested {};

struct OptionDef {
    std::string_view name;  // without the leading "--"
    bool takesValue;
    bool repeatable = false;  // each use adds a value
};

class ParsedArgs {
public:
    std::optional<std::string> Value(std::string_view name) const;
    // The option's value, or an empty text when it was not given: a missing field is empty.
    std::string ValueOrEmpty(std::string_view name) const;
    // Every value of a repeatable option, in order.
    std::vector<std::string> Values(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return m_positionals; }
    // A value as if it had been typed: for options filled in from elsewhere.
    void Add(std::string_view name, std::string value) { m_values.emplace(name, std::move(value)); }

private:
    friend ParsedArgs ParseArgs(std::span<const std::string_view>, std::span<const OptionDef>);
    std::multimap<std::string, std::string, std::less<>> m_values;
    std::set<std::string, std::less<>> m_flags;
    std::vector<std::string> m_positionals;
};

// An option's value is always the next argument, even when it starts with a dash, so that
// "--vas -1" reaches the number rule as the user typed it. Anything not starting with "--",
// and everything after a lone "--", is positional.
ParsedArgs ParseArgs(std::span<const std::string_view> args, std::span<const OptionDef> defs);

// Quotes a user's text for a usage message, shortened so that the message stays one line.
std::string Quoted(std::string_view text);

}  // namespace dovrek::cli
