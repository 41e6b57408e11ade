// dovrek-calc: the design engine and the volume utilities from the command line.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/cutlist.h"
#include "cli/design_job.h"
#include "cli/plot.h"

namespace {

constexpr std::string_view kUsage =
    "usage: dovrek-calc sealed|vented|bandpass [--vas V] [--fs F] [--qes Q] [--qts Q]\n"
    "                   [--qtc Q] [--vent-diameter D] [--vents N] [--s S] [--f3l F]\n"
    "                   [--speakers N] [--box-volume V]\n"
    "                   [--coupling none|acoustic-coupled|isobaric|acoustic-isobaric] [--json]\n"
    "                   [--driver NAME [--library FILE]]\n"
    "       dovrek-calc response sealed|vented|bandpass [the design options] [--ql Q|inf]\n"
    "                   [--power W [--sd CM2 [--xmax MM]]] [--cabin-corner HZ | --cabin-length M]\n"
    "                   [--cabin-slope DB] [--from HZ] [--to HZ]\n"
    "                   [--points-per-octave N | --freq F ...]\n"
    "                   [--highpass HZ [--highpass-order N]] [--lowpass HZ [--lowpass-order N]]\n"
    "                   [--re OHM [--le MH] [--coils 1|2] [--coil-wiring series|parallel]\n"
    "                   [--driver-wiring series|parallel]] [--vent-limit M/S] [--csv | --json]\n"
    "       dovrek-calc batch [FILE | -] [--library FILE]\n"
    "       dovrek-calc plot sealed|vented|bandpass [design and response options]\n"
    "                   [--panels LIST] --output FILE.svg|-\n"
    "       dovrek-calc plot --designs FILE.jsonl [response options] [--panels LIST]\n"
    "                   --output FILE.svg|-\n"
    "       dovrek-calc dimensions --width W --height H --length L [--unit cu.ft|cu.in] [--json]\n"
    "       dovrek-calc convert VALUE --from cu.ft|cu.in|liters --to cu.ft|cu.in|liters [--json]\n"
    "       dovrek-calc wiring --drivers N [--coils 1|2] --ohms R [--json]\n"
    "       dovrek-calc cutlist --volume V [--unit cu.ft|liters] --wall T\n"
    "                   [--driver-displacement V] [--vent-displacement V] [--bracing PERCENT]\n"
    "                   [--shape golden|W:H:D | --width W] [--height H] [--depth D]\n"
    "                   [--joint butt] [--baffle-thickness T] [--cutout D] [--frame D]\n"
    "                   [--mounting-depth D] [--sheet WxH] [--kerf K] [--layout FILE.svg|-]\n"
    "                   [--units form|metric] [--json]\n"
    "       dovrek-calc cutlist sealed|vented|bandpass [design options] --wall T\n"
    "                   [--vent-wall T] [--vent-panel front|back|side|top] [--slot-width W]\n"
    "                   [cut-list options except --volume, --vent-displacement]\n"
    "       dovrek-calc drivers list [--json] | show NAME [--json] | remove NAME\n"
    "       dovrek-calc drivers add --name NAME --vas L --fs F --qes Q --qts Q [--replace]\n"
    "                   [--maker T] [--model T] [--notes T] [--qms Q] [--sd CM2] [--xmax MM]\n"
    "                   [--re OHM] [--le MH] [--coils N] [--power W] [--znom OHM] [--bl TM]\n"
    "                   [--mms G]\n"
    "       dovrek-calc drivers import FILE|- [--duplicates keep|replace|rename]\n"
    "       dovrek-calc drivers export [--csv] [FILE|-]\n"
    "       dovrek-calc --help | --version\n"
    "Every command takes --units metric: litres and centimetres for volumes and lengths.\n"
    "The design, response, plot and cutlist commands take --driver NAME from the driver\n"
    "library; --library FILE reads another library than the user's for any of them.\n"
    "Exit status: 0 completed, 1 rejected, 2 usage error, 3 incomplete, 4 input/output error.\n"
    "See dovrek-calc(1).\n";

int Run(const std::vector<std::string_view>& args) {
    using namespace dovrek::cli;
    if (args.empty()) {
        throw UsageError(
            "missing command (sealed, vented, bandpass, response, plot, batch, dimensions, "
            "convert, cutlist, wiring or drivers)");
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "--version") {
        if (!rest.empty()) {
            throw UsageError("unexpected argument " + Quoted(rest.front()));
        }
    }
    if (command == "--help" || command == "-h") {
        throw HelpRequested{};
    }
    if (command == "--version") {
        std::printf("dovrek-calc %s\n", DOVREK_VERSION);
        return kCompleted;
    }
    if (const std::optional<dovrek::EnclosureType> type = EnclosureTypeNamed(command)) {
        return RunDesignCommand(*type, rest);
    }
    if (command == "response") {
        return RunResponseCommand(rest);
    }
    if (command == "plot") {
        return RunPlotCommand(rest);
    }
    if (command == "batch") {
        return RunBatchCommand(rest);
    }
    if (command == "dimensions") {
        return RunDimensionsCommand(rest);
    }
    if (command == "convert") {
        return RunConvertCommand(rest);
    }
    if (command == "cutlist") {
        return RunCutListCommand(rest);
    }
    if (command == "wiring") {
        return RunWiringCommand(rest);
    }
    if (command == "drivers") {
        return RunDriversCommand(rest);
    }
    throw UsageError("unknown command " + Quoted(command));
}

// A result that never reached its file must not look like a completed design.
int Flushed(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("dovrek-calc: writing the output failed\n", stderr);
        return dovrek::cli::kIoError;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        return Flushed(Run(args));
    } catch (const dovrek::cli::HelpRequested&) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return Flushed(dovrek::cli::kCompleted);
    } catch (const dovrek::cli::UsageError& e) {
        std::fprintf(stderr, "dovrek-calc: %s\n", e.what());
        return dovrek::cli::kUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dovrek-calc: %s\n", e.what());
        return dovrek::cli::kIoError;
    }
}
