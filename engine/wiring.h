// Every way to wire equal drivers to one amplifier channel, and the load each makes: a
// common question of its own before a box is built. Plain C++, no window system.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dovrek {

struct DriverWiringChoice {
    bool coilsInSeries = false;  // two coils per driver: in series, else in parallel
    int strings = 1;             // equal series strings wired in parallel
    int perString = 1;           // drivers in series in each string
    double ohms = 0;             // the load the amplifier sees
};

inline constexpr int kMaxWiredDrivers = 64;

// Every wiring of drivers (1 to kMaxWiredDrivers) of coils (1 or 2) voice coils of ohms
// each: coils in series or parallel, drivers in as many equal series strings in parallel as
// divide their number; sorted by load, then series coils first, then fewer strings.
std::vector<DriverWiringChoice> DriverWirings(int drivers, int coils, double ohms);

// Why such a table cannot be made, naming the value ("drivers must be a whole number from
// 1 to 64"); nothing when it can.
std::optional<std::string> DriverWiringProblem(double drivers, double coils, double ohms);

}  // namespace dovrek
