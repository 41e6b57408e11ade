/*
 * Draws a cutting plan as one SVG image and puts the text where the caller asks. CuttingPlanSvg
 * turns plan lengths into drawing units with a scale chosen from the length unit, and stacks the
 * sheets downwards. WriteLayout takes finished SVG text, checks the path first and only then
 * prints or saves it. A refused path is thrown as UsageError, while a failed write is reported on
 * stderr and comes back as an exit code.
 */
#include "cli/cutlist_layout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "chart/svg.h"
#include "cli/commands.h"
#include "engine/box_fit.h"
#include "engine/design.h"
#include "fileio/write_file.h"

namespace dovrek::cli {

namespace {

// Drawing units per length unit, and the room around and between the sheets.
constexpr double kScaleInch = 8.0;
// Dividing by 2.54 draws a box at the same size in either unit: 24 in. gives 24 * 8 = 192 drawing
// units, and so does 60.96 cm.
constexpr double kScaleCentimetre = 8.0 / 2.54;
constexpr double kMargin = 24.0;
constexpr double kGap = 40.0;

// The sign is tested after rounding: both -0.0 and -0.001 print as "-0.00" and come back as
// "0.00".
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// Options whose values are files the command reads.
constexpr std::string_view kInputOptions[] = {"library"};

// Device and inode together identify a file, so two spellings of one path, a hard link or a
// followed symbolic link compare equal.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string CuttingPlanSvg(const CuttingPlan& plan, LengthUnit unit) {
    const double scale = unit == LengthUnit::Inch ? kScaleInch : kScaleCentimetre;
    const std::string_view label = unit == LengthUnit::Inch ? " in." : " cm";
    double width = 0;
    double height = kMargin;
    for (const Sheet& s : plan.sheets) {
        width = std::max(width, s.width * scale);
        // The 20 is the caption's line. This sum has to match the steps of top in the drawing
        // loop, or the last sheets fall outside the image: one 48 x 96 in. sheet needs 24 + 20 +
        // 768 + 40 = 852.
        height += 20 + s.height * scale + kGap;
    }
    width += 2 * kMargin;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "\" height=\"" +
           Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
           "\" font-family=\"sans-serif\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    double top = kMargin;
    for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
        const Sheet& s = plan.sheets[i];
        out += "<text x=\"" + Number(kMargin) + "\" y=\"" + Number(top + 14) +
               "\" font-size=\"14\">" +
               chart::EscapeXml("Sheet " + std::to_string(i + 1) + ": " + HundredthsText(s.width) +
                                " x " + HundredthsText(s.height) + std::string(label) + ", " +
                                HundredthsText(s.usedPercent) + " % used") +
               "</text>\n";
        top += 20;
        const double sheetTop = top;
        out += "<rect x=\"" + Number(kMargin) + "\" y=\"" + Number(sheetTop) + "\" width=\"" +
               Number(s.width * scale) + "\" height=\"" + Number(s.height * scale) +
               "\" fill=\"#f3ead8\" stroke=\"#7a6a50\" stroke-width=\"1\"/>\n";
        for (const PlacedPanel& p : s.panels) {
            // The sheet's lower left corner is the plan's origin; SVG counts from the top.
            const double x = kMargin + p.x * scale;
            // A panel 10 in. high at p.y = 0 on a 96 in. sheet starts (96 - 0 - 10) * 8 = 688
            // below sheetTop and ends at 768, the sheet's lower edge.
            const double y = sheetTop + (s.height - p.y - p.height) * scale;
            const double w = p.width * scale;
            const double h = p.height * scale;
            out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) +
                   "\" height=\"" + Number(h) +
                   "\" fill=\"#d9c49a\" stroke=\"#3d3222\" stroke-width=\"1\"/>\n";
            const double cx = x + w / 2;
            const double cy = y + h / 2;
            out += "<text x=\"" + Number(cx) + "\" y=\"" + Number(cy - 2) +
                   "\" font-size=\"11\" text-anchor=\"middle\">" + chart::EscapeXml(p.name) +
                   "</text>\n";
            out += "<text x=\"" + Number(cx) + "\" y=\"" + Number(cy + 11) +
                   "\" font-size=\"10\" text-anchor=\"middle\">" +
                   chart::EscapeXml(HundredthsText(p.width) + " x " + HundredthsText(p.height) +
                                    std::string(label)) +
                   "</text>\n";
        }
        top = sheetTop + s.height * scale + kGap;
    }
    out += "</svg>\n";
    return out;
}

// The suffix test also wants more than four characters, so a bare ".svg" is refused. Every throw
// comes before the first byte is written.
int WriteLayout(const std::string& path, const std::string& svg, const ParsedArgs& parsed) {
    if (path.empty()) {
        throw UsageError("option --layout needs a file name (or - for standard output)");
    }
    // An SVG written into plan.png would open as a broken picture.
    if (path != "-" && !(path.size() > 4 && path.ends_with(".svg"))) {
        throw UsageError("option --layout writes SVG: " + Quoted(path) +
                         " must end in .svg (or be - for standard output)");
    }
    if (path == "-") {
        Print(stdout, svg);
        return kCompleted;
    }
    struct stat target {};
    // When stat fails, as it does for a file not there yet, the checks below are skipped: there is
    // no file to compare with.
    if (::stat(path.c_str(), &target) == 0) {
        // The cut list printed into the file that the layout then replaces would be lost.
        struct stat printed {};
        if (::fstat(STDOUT_FILENO, &printed) == 0 && SameFile(target, printed)) {
            throw UsageError("option --layout: " + path +
                             " is the standard output; the layout would replace the cut list");
        }
        for (const std::string_view option : kInputOptions) {
            for (const std::string& input : parsed.Values(option)) {
                struct stat read {};
                if (::stat(input.c_str(), &read) == 0 && SameFile(target, read)) {
                    throw UsageError("option --layout: " + path + " is the input of --" +
                                     std::string(option) + "; the layout would replace it");
                }
            }
        }
    }
    // A failure here depends on the system and not on the command line, so it is returned as a
    // code instead of thrown as a usage error.
    const fileio::WriteResult result = fileio::WriteFileOrDevice(path, svg);
    if (!result.ok) {
        Print(stderr, "dovrek-calc: cannot write " + path + ": " + result.reason + "\n");
        return kIoError;
    }
    return kCompleted;
}

}  // namespace dovrek::cli
