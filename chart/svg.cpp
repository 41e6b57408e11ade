#include "chart/svg.h"

namespace dovrek::chart {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence at s[i] when it is well formed and a character XML 1.0
// allows, else 0.
std::size_t XmlCharLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    }
    std::size_t n = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool allowed = cp >= kShortest[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) &&
                         cp != 0xFFFE && cp != 0xFFFF;
    return allowed ? n : 0;
}

std::string Num(double v) {
    return FormatNumber(v, 2);
}

const char* AnchorName(Anchor anchor) {
    switch (anchor) {
        case Anchor::Start:
            return "start";
        case Anchor::Middle:
            return "middle";
        case Anchor::End:
            return "end";
    }
    return "start";
}

void AddText(std::string& out, const Text& t) {
    if (t.text.empty()) {
        return;
    }
    out += "<text x=\"" + Num(t.at.x) + "\" y=\"" + Num(t.at.y) + "\" font-size=\"" + Num(t.size) +
           "\"";
    if (t.anchor != Anchor::Start) {
        out += std::string(" text-anchor=\"") + AnchorName(t.anchor) + "\"";
    }
    if (t.bold) {
        out += " font-weight=\"bold\"";
    }
    out += ">" + EscapeXml(t.text) + "</text>\n";
}

void AddLine(std::string& out, Point a, Point b, std::string_view attributes) {
    out += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
           Num(b.y) + "\" " + std::string(attributes) + "/>\n";
}

std::string Stroke(int design) {
    const LineStyle style = StyleOf(design);
    std::string s = std::string("stroke=\"") + style.colour + "\"";
    if (*style.dash != '\0') {
        s += std::string(" stroke-dasharray=\"") + style.dash + "\"";
    }
    return s;
}

void AddMarker(std::string& out, MarkerKind kind, Point at, std::string_view colour) {
    const std::string c(colour);
    if (kind == MarkerKind::HalfPower) {
        out += "<circle cx=\"" + Num(at.x) + "\" cy=\"" + Num(at.y) +
               "\" r=\"5\" fill=\"#ffffff\" stroke=\"" + c + "\" stroke-width=\"2\"/>\n";
    } else {
        out += "<path d=\"M" + Num(at.x) + " " + Num(at.y - 7) + "L" + Num(at.x + 7) + " " +
               Num(at.y) + "L" + Num(at.x) + " " + Num(at.y + 7) + "L" + Num(at.x - 7) + " " +
               Num(at.y) + "Z\" fill=\"" + c + "\" stroke=\"#ffffff\" stroke-width=\"1\"/>\n";
    }
}

void AddPanel(std::string& out, const PanelLayout& panel, int index) {
    out += "<g id=\"panel-" + std::to_string(index + 1) + "\">\n";
    const Rect& r = panel.plot;
    for (const bool major : {false, true}) {
        for (const GridLine& g : panel.grid) {
            if (g.major == major) {
                AddLine(out, g.from, g.to,
                        major ? "stroke=\"#8c8c8c\" stroke-width=\"1\""
                              : "stroke=\"#d0d0d0\" stroke-width=\"1\"");
            }
        }
    }
    out += "<rect x=\"" + Num(r.left) + "\" y=\"" + Num(r.top) + "\" width=\"" + Num(r.width) +
           "\" height=\"" + Num(r.height) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
    for (const Text& t : panel.labels) {
        AddText(out, t);
    }
    for (const LimitLine& limit : panel.limits) {
        const std::string colour = limit.design < 0 ? "#000000" : StyleOf(limit.design).colour;
        AddLine(out, limit.from, limit.to,
                "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"8 3 2 3\"");
        AddText(out, limit.label);
    }
    for (const Curve& c : panel.curves) {
        for (const std::vector<Point>& piece : c.pieces) {
            out += "<polyline fill=\"none\" " + Stroke(c.design) +
                   " stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
            for (std::size_t i = 0; i < piece.size(); ++i) {
                out += (i == 0 ? "" : " ") + Num(piece[i].x) + "," + Num(piece[i].y);
            }
            out += "\"/>\n";
        }
    }
    for (const PlacedMarker& m : panel.markers) {
        AddMarker(out, m.kind, m.at, StyleOf(m.design).colour);
    }
    out += "</g>\n";
}

}  // namespace

std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = XmlCharLength(text, i);
        if (n == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        switch (text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string RenderSvg(const ChartLayout& layout) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(layout.width) +
           "\" height=\"" + Num(layout.height) + "\" viewBox=\"0 0 " + Num(layout.width) + " " +
           Num(layout.height) + "\" font-family=\"sans-serif\" fill=\"#000000\">\n";
    out += "<title>" + EscapeXml(layout.title) + "</title>\n";
    out += "<desc>" + EscapeXml(layout.description) + "</desc>\n";
    out += "<rect width=\"" + Num(layout.width) + "\" height=\"" + Num(layout.height) +
           "\" fill=\"#ffffff\"/>\n";
    AddText(out, layout.heading);
    out += "<g id=\"legend\">\n";
    for (const LegendEntry& e : layout.legend) {
        if (e.design >= 0) {
            AddLine(out, e.swatchFrom, e.swatchTo, Stroke(e.design) + " stroke-width=\"2.5\"");
        } else {
            AddMarker(out, e.marker, e.swatchFrom, "#000000");
        }
        AddText(out, e.text);
    }
    out += "</g>\n";
    for (std::size_t i = 0; i < layout.panels.size(); ++i) {
        AddPanel(out, layout.panels[i], int(i));
    }
    AddText(out, layout.frequencyTitle);
    out += "</svg>\n";
    return out;
}

}  // namespace dovrek::chart
