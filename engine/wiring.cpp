#include "engine/wiring.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace dovrek {

std::vector<DriverWiringChoice> DriverWirings(int drivers, int coils, double ohms) {
    std::vector<DriverWiringChoice> out;
    for (const bool series :
         coils == 2 ? std::vector<bool>{true, false} : std::vector<bool>{false}) {
        // Ohm's law for resistors in series and in parallel.
        const double driver = coils == 2 ? (series ? 2 * ohms : ohms / 2) : ohms;
        for (int strings = 1; strings <= drivers; ++strings) {
            if (drivers % strings == 0) {
                const int perString = drivers / strings;
                out.push_back(
                    {series && coils == 2, strings, perString, driver * perString / strings});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.ohms, !a.coilsInSeries, a.strings) <
               std::tuple(b.ohms, !b.coilsInSeries, b.strings);
    });
    return out;
}

std::optional<std::string> DriverWiringProblem(double drivers, double coils, double ohms) {
    if (!(drivers >= 1 && drivers <= kMaxWiredDrivers && drivers == std::floor(drivers))) {
        return "drivers must be a whole number from 1 to " + std::to_string(kMaxWiredDrivers);
    }
    if (coils != 1 && coils != 2) {
        return std::string("coils must be 1 or 2");
    }
    if (!(std::isfinite(ohms) && ohms > 0)) {
        return std::string("ohms must be a number above 0");
    }
    return std::nullopt;
}

}  // namespace dovrek
