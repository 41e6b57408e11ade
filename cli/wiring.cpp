// dovrek-calc wiring: every way to wire equal drivers to one channel, and its load.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/units.h"
#include "designio/json_writer.h"
#include "engine/design.h"
#include "engine/response.h"
#include "engine/wiring.h"

namespace dovrek::cli {

namespace {

double NumberOption(const ParsedArgs& parsed, std::string_view name, std::optional<double> or_) {
    const std::optional<std::string> text = parsed.Value(name);
    if (!text) {
        if (!or_) {
            throw UsageError("wiring needs --" + std::string(name));
        }
        return *or_;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) {
        throw UsageError("--" + std::string(name) + ": " + Quoted(*text) + " is not a number");
    }
    return value;
}

std::string DriversText(const DriverWiringChoice& w) {
    const int n = w.strings * w.perString;
    if (n == 1) {
        return "one driver";
    }
    if (w.strings == 1) {
        return std::to_string(n) + " drivers in series";
    }
    if (w.perString == 1) {
        return std::to_string(n) + " drivers in parallel";
    }
    return std::to_string(w.strings) + " strings of " + std::to_string(w.perString) +
           " in series, in parallel";
}

std::string_view DriversName(const DriverWiringChoice& w) {
    if (w.strings * w.perString == 1) {
        return {};
    }
    return w.strings == 1 ? "series" : w.perString == 1 ? "parallel" : "series-parallel";
}

// As in the dialogs, a load beyond single precision is "Infinite"; JSON has no word for it.
bool BeyondSinglePrecision(double ohms) {
    return !(ohms <= FLT_MAX);
}

}  // namespace

int RunWiringCommand(std::span<const std::string_view> args) {
    // Ohms are ohms in either unit system: --units is taken, as every command takes it.
    constexpr OptionDef kOptionDefs[] = {
        {"drivers", true}, {"coils", true}, {"ohms", true}, {"json", false}, kUnitsOption};
    const ParsedArgs parsed = ParseArgs(args, kOptionDefs);
    if (!parsed.Positionals().empty()) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals().front()));
    }
    const double drivers = NumberOption(parsed, "drivers", std::nullopt);
    const double coils = NumberOption(parsed, "coils", 1.0);
    const double ohms = NumberOption(parsed, "ohms", std::nullopt);
    if (const std::optional<std::string> problem = DriverWiringProblem(drivers, coils, ohms)) {
        throw UsageError("--" + *problem);
    }
    const bool two = coils == 2;
    std::string out;
    if (parsed.Has("json")) {
        designio::JsonWriter json(out);
        json.BeginObject().Key("wirings").BeginArray();
        for (const DriverWiringChoice& w : DriverWirings(int(drivers), int(coils), ohms)) {
            json.BeginObject().Key("coils");
            !two ? json.Null()
                 : json.String(WiringName(w.coilsInSeries ? Wiring::Series : Wiring::Parallel));
            const std::string_view name = DriversName(w);
            json.Key("drivers");
            name.empty() ? json.Null() : json.String(name);
            json.Key("strings").Int(w.strings).Key("per_string").Int(w.perString).Key("ohms");
            BeyondSinglePrecision(w.ohms) ? json.Null() : json.Raw(FormatResult(w.ohms));
            json.EndObject();
        }
        json.EndArray().EndObject();
        out += '\n';
    } else {
        for (const DriverWiringChoice& w : DriverWirings(int(drivers), int(coils), ohms)) {
            out += (BeyondSinglePrecision(w.ohms) ? "Infinite" : FormatResult(w.ohms)) + " ohm: ";
            if (two) {
                out += w.coilsInSeries ? "coils in series, " : "coils in parallel, ";
            }
            out += DriversText(w) + "\n";
        }
    }
    Print(stdout, out);
    return kCompleted;
}

}  // namespace dovrek::cli
