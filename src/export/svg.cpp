/*
 * Builds an SVG picture as one growing string. The constructor writes the opening tag with the
 * size, each drawing call appends its element in painting order, so later shapes cover earlier
 * ones, and Done adds the closing tag. Nesting is not checked: every Open needs its Close before
 * Done.
 */
#include "export/svg.h"

#include <cmath>
#include <cstdio>

namespace kelp::exports {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Written as the first child of its shape, where browsers take it for the hover text.
void TitleOf(std::string& out, std::string_view title) {
    if (!title.empty()) out += "<title>" + Escaped(title) + "</title>";
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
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
                out += "&#39;";
                break;
            default:
                // The test works whether char is signed or not: bytes from 0x80 up are either
                // negative or above 0x7E. It goes byte by byte, so a two-byte UTF-8 letter becomes
                // two replacement characters, and tabs and line ends are replaced as well.
                if (c >= 0x20 && c < 0x7F)
                    out += c;
                else
                    out += kReplacement;
        }
    }
    return out;
}

std::string Coordinate(double value) {
    // Rounding comes before the test for a whole number, so 11.96 becomes 12 and prints as "12"
    // rather than "12.0"; 3.46 prints as "3.5".
    const double rounded = std::round(value * 10) / 10;
    char text[32];
    if (rounded == std::floor(rounded))
        std::snprintf(text, sizeof text, "%.0f", rounded);
    else
        std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

std::string Attribute(std::string_view name, std::string_view value) {
    // The leading space lets calls be chained after a tag name. The name itself is not escaped, so
    // it should be a fixed one.
    return " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

Svg::Svg(std::string_view id, double width, double height, std::string_view label) {
    // The viewBox repeats the width and height, so drawing coordinates are in the same units as
    // the size, from 0,0 at the top left.
    out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("id", id) +
           Attribute("width", Coordinate(width)) + Attribute("height", Coordinate(height)) +
           Attribute("viewBox", "0 0 " + Coordinate(width) + " " + Coordinate(height)) +
           " role=\"img\"" + Attribute("aria-label", label) + ">\n";
}

void Svg::Rect(double x, double y, double width, double height, std::string_view cls,
               std::string_view title, std::string_view data) {
    // `data` goes in as it stands straight after the class, so it must bring its own leading
    // space.
    out_ += "<rect" + Attribute("x", Coordinate(x)) + Attribute("y", Coordinate(y)) +
            Attribute("width", Coordinate(width)) + Attribute("height", Coordinate(height)) +
            Attribute("class", cls) + std::string(data);
    if (title.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += ">";
    TitleOf(out_, title);
    out_ += "</rect>\n";
}

void Svg::Line(double x1, double y1, double x2, double y2, std::string_view cls) {
    out_ += "<line" + Attribute("x1", Coordinate(x1)) + Attribute("y1", Coordinate(y1)) +
            Attribute("x2", Coordinate(x2)) + Attribute("y2", Coordinate(y2)) +
            Attribute("class", cls) + "/>\n";
}

void Svg::Text(double x, double y, std::string_view text, std::string_view cls,
               std::string_view anchor) {
    out_ += "<text" + Attribute("x", Coordinate(x)) + Attribute("y", Coordinate(y)) +
            Attribute("class", cls) + Attribute("text-anchor", anchor) + ">" + Escaped(text) +
            "</text>\n";
}

void Svg::Polygon(std::string_view points, std::string_view cls, std::string_view title) {
    out_ += "<polygon" + Attribute("points", points) + Attribute("class", cls) + ">";
    TitleOf(out_, title);
    out_ += "</polygon>\n";
}

void Svg::Open(std::string_view cls, std::string_view data) {
    out_ += "<g" + Attribute("class", cls) + std::string(data) + ">\n";
}

void Svg::Close() {
    out_ += "</g>\n";
}

std::string Svg::Done() {
    // Works on a copy and leaves the picture open, so a second call gives the same text.
    return out_ + "</svg>\n";
}

}  // namespace kelp::exports
