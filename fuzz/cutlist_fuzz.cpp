// The cut list on any box the command line could ask for: it answers with an error or with
// sides that are cut as something, texts without "-0", and a cutting plan that places every
// piece once, on its sheet, no two pieces overlapping.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/box_fit.h"
#include "engine/cutlist.h"
#include "engine/cutting_plan.h"
#include "engine/design.h"
#include "fuzz/require.h"

namespace {

// The next double of the input, made a length or volume the options could give: finite and
// not negative.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    double Next() {
        double value = 0;
        if (size >= sizeof value) {
            std::memcpy(&value, data, sizeof value);
            data += sizeof value;
            size -= sizeof value;
        }
        return std::isfinite(value) ? std::fabs(value) : 0.0;
    }
};

bool Signed(const std::string& text) {
    return text.starts_with("-0") && text.find_first_not_of("-0./ ") == std::string::npos;
}

}  // namespace

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const double anything = in.Next();
    Require(!Signed(dovrek::SixteenthsText(anything)));
    Require(!Signed(dovrek::SixteenthsText(-anything)));
    Require(!Signed(dovrek::HundredthsText(-anything)));

    dovrek::CutListRequest r;
    r.unit = anything > 1 ? dovrek::LengthUnit::Centimetre : dovrek::LengthUnit::Inch;
    r.wall = in.Next();
    r.main = {in.Next(), in.Next(), in.Next()};
    r.divided = in.Next() > 1;
    r.front = {in.Next(), 0, in.Next()};
    r.bracingPercent = in.Next();
    r.shape.ratio = {in.Next(), in.Next(), in.Next()};
    r.shape.width = in.Next();
    r.shape.height = in.Next();
    r.shape.depth = in.Next();
    r.baffleThickness = in.Next();
    r.fit.driver = {1, in.Next(), in.Next(), in.Next()};
    r.fit.vents = {static_cast<int>(std::fmod(in.Next(), 5.0)), in.Next(), in.Next(), in.Next()};
    r.fit.ventPanel = static_cast<dovrek::VentPanel>(static_cast<int>(std::fmod(in.Next(), 4.0)));
    r.fit.slot = {in.Next(), in.Next(), in.Next()};
    // What the options refuse before the engine sees it.
    if (r.wall == 0 || r.main.net == 0 || (r.divided && r.front.net == 0) ||
        r.shape.ratio.width == 0 || r.shape.ratio.height == 0 || r.shape.ratio.depth == 0 ||
        (r.fit.slot.width > 0 && (r.fit.slot.tuning == 0 || r.fit.slot.volume == 0))) {
        return 0;
    }
    const dovrek::CutList list = dovrek::WorkOutCutList(r);
    if (list.error != dovrek::CutListError::None) {
        return 0;
    }
    for (const double side : {list.inside.width, list.inside.height, list.inside.depth}) {
        Require(side > 0 && dovrek::HundredthsText(side) != "0.00");
    }
    for (const std::string& problem : list.fit.problems) {
        Require(problem.find(" -0.00 ") == std::string::npos);
    }
    const dovrek::CuttingPlan plan = dovrek::LayOutSheets(list.panels, 48, 96, 0.125);
    std::size_t pieces = plan.tooLarge.size();
    for (const dovrek::Sheet& sheet : plan.sheets) {
        for (std::size_t i = 0; i < sheet.panels.size(); ++i) {
            const dovrek::PlacedPanel& a = sheet.panels[i];
            Require(a.x >= 0 && a.y >= 0 && a.x + a.width <= 48 && a.y + a.height <= 96);
            for (std::size_t j = i + 1; j < sheet.panels.size(); ++j) {
                const dovrek::PlacedPanel& b = sheet.panels[j];
                Require(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                        b.y + b.height <= a.y);
            }
        }
        pieces += sheet.panels.size();
    }
    std::size_t wanted = 0;
    for (const dovrek::Panel& p : list.panels) {
        wanted += static_cast<std::size_t>(p.count);
    }
    Require(pieces == wanted);
    return 0;
}
