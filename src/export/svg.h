#pragma once
// Drawing for the report: texts escaped for HTML, and inline SVG pictures built element by
// element. Every text that goes into the page, values and attributes alike, passes through
// Escaped, so nothing read from a log can open a tag or leave an attribute.
#include <string>
#include <string_view>

namespace kelp::exports {

// The text with & < > " ' written as character references; bytes outside printable ASCII
// (control characters, a code page's letters, broken UTF-8) become U+FFFD, so the page is
// valid UTF-8 whatever the log holds.
std::string Escaped(std::string_view text);

// A number with at most one decimal, as SVG coordinates are written ("12", "3.5").
std::string Coordinate(double value);

// One SVG picture of a fixed size; the page's style sheet gives it its colours by class.
class Svg {
  public:
    // `label` is what the picture shows, for readers that cannot see it.
    Svg(std::string_view id, double width, double height, std::string_view label);
    // A rectangle; `title` (shown on hover) and `data` (extra attributes, already escaped:
    // ` data-qsos="3"`) may be empty.
    void Rect(double x, double y, double width, double height, std::string_view cls,
              std::string_view title = {}, std::string_view data = {});
    void Line(double x1, double y1, double x2, double y2, std::string_view cls);
    // `anchor` is start, middle or end.
    void Text(double x, double y, std::string_view text, std::string_view cls,
              std::string_view anchor = "start");
    // A closed shape through the points "x,y x,y ...".
    void Polygon(std::string_view points, std::string_view cls, std::string_view title = {});
    // Opens and closes a group of elements (<g>), for a class or extra attributes.
    void Open(std::string_view cls, std::string_view data = {});
    void Close();
    std::string Done();

  private:
    std::string out_;
};

// ` name="value"`, the value escaped.
std::string Attribute(std::string_view name, std::string_view value);

}  // namespace kelp::exports
