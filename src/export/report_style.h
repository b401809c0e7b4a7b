/*
 * Holds the report's CSS as one string, for the HTML around the pictures and for the SVG inside
 * them. The rules pick elements by class names and ids that the chart code writes, so a name
 * changed on one side must change on the other. Theme colours are custom properties on :root, so a
 * theme replaces their values and leaves the rules alone.
 */
#pragma once
// The report's style sheet: light and dark themes by the reader's choice, and A4 for print.
#include <string_view>

namespace kelp::exports {

// The print block must stay after the dark one: both :root rules have the same weight, so the
// later wins and a page printed from dark mode gets a white ground. The classes b1 to b6 and k0 to
// k3 set `fill` for SVG shapes and `background` for HTML keys in the same colour. The #oblasts
// rules whiten the texts right after a worked cell, and their id outweighs the `svg text` rules.
// In this raw string a closing parenthesis followed by a double quote would end the text.
inline constexpr std::string_view kReportStyle = R"(
:root { color-scheme: light dark; --bg: #ffffff; --fg: #1b1f24; --muted: #5a6470;
  --grid: #d5dae0; --cell: #eef1f4; --worked: #2e8b57; --off: #f3d9a4; --best: #cfe3ff;
  --period: #b03030; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #15181c; --fg: #e6e9ed; --muted: #9aa4ae; --grid: #3a4149; --cell: #23282e;
    --worked: #3cb371; --off: #5a4a22; --best: #1f3a5c; --period: #ff7b7b; }
}
body { background: var(--bg); color: var(--fg); font: 14px/1.4 sans-serif; margin: 0 auto;
  max-width: 840px; padding: 16px; }
h1 { font-size: 22px; margin: 0 0 8px; }
h2 { font-size: 17px; margin: 24px 0 6px; border-bottom: 1px solid var(--grid); }
section { margin-bottom: 16px; }
.periods { display: flex; flex-wrap: wrap; gap: 0 24px; }
h3 { font-size: 14px; margin: 8px 0 0; }
table { border-collapse: collapse; margin: 8px 0; font-variant-numeric: tabular-nums; }
th, td { padding: 2px 8px; border-bottom: 1px solid var(--grid); text-align: right; }
th:first-child, td:first-child { text-align: left; }
table.headline td, table.headline th { text-align: left; }
svg { display: block; max-width: 100%; height: auto; margin: 6px 0; }
.legend span { display: inline-block; margin-right: 12px; }
.legend i { display: inline-block; width: 12px; height: 12px; margin-right: 4px;
  vertical-align: -1px; }
.muted, footer { color: var(--muted); }
svg text { fill: var(--fg); font: 11px sans-serif; }
svg text.tick { fill: var(--muted); }
svg text.code { font-weight: bold; font-size: 13px; }
svg text.mark { fill: var(--period); }
.axis { stroke: var(--fg); stroke-width: 1; }
.grid { stroke: var(--grid); stroke-width: 1; }
.period { stroke: var(--period); stroke-width: 1.5; stroke-dasharray: 4 3; }
.off { fill: var(--off); }
.best { fill: var(--best); }
.ten { fill: #3f7fd0; }
.worked { fill: var(--worked); }
.missing { fill: var(--cell); stroke: var(--grid); }
.b1 { fill: #8e44ad; background: #8e44ad; } .b2 { fill: #2e86c1; background: #2e86c1; }
.b3 { fill: #17a589; background: #17a589; } .b4 { fill: #d4ac0d; background: #d4ac0d; }
.b5 { fill: #ca6f1e; background: #ca6f1e; } .b6 { fill: #c0392b; background: #c0392b; }
.k0 { fill: #2e86c1; background: #2e86c1; } .k1 { fill: #17a589; background: #17a589; }
.k2 { fill: #d4ac0d; background: #d4ac0d; } .k3 { fill: #c0392b; background: #c0392b; }
i.worked { background: var(--worked); } i.missing { background: var(--cell); }
.off-key { background: var(--off); } .best-key { background: var(--best); }
.period-key { background: var(--period); }
#oblasts .worked + text, #oblasts .worked + text + text { fill: #ffffff; }
@media print {
  @page { size: A4; margin: 14mm; }
  :root { --bg: #ffffff; --fg: #000000; --muted: #444444; --grid: #bbbbbb; --cell: #f2f2f2;
    --worked: #2e8b57; --off: #f3d9a4; --best: #cfe3ff; --period: #b03030; }
  body { max-width: none; padding: 0; font-size: 11pt; }
  section { break-inside: avoid; }
  h2 { break-after: avoid; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

}  // namespace kelp::exports
