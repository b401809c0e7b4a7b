#!/usr/bin/env bash
# The report in a real browser: `kelp report` on the shipped sample log, the page parsed by a
# strict HTML5 parser, then laid out by headless Chromium: every chart at its size, and the
# screenshot showing the band colours in the hour chart and the worked oblasts in their grid,
# in the light and in the dark theme.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v chromium >/dev/null || { echo "SKIP: chromium is not installed"; exit 77; }
PY=/usr/bin/python3  # Debian's, with its html5lib and PIL

cp "$E2E_DATA/sample/UA3ABC.log" "$SCRATCH/"
out=$(cd "$SCRATCH" && "$KELP" report 2>&1 UA3ABC.log) || e2e_fail "kelp report failed: $out"
[ "$out" = UA3ABC.html ] || e2e_fail "printed \"$out\""
[ ! -e "$SCRATCH/UA3ABC.cbr" ] || e2e_fail "the report wrote the Cabrillo file too"
"$PY" -c 'import sys, html5lib; html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], "rb"))' \
    "$SCRATCH/UA3ABC.html" || e2e_fail "the page is no valid HTML"

browser() {  # WINDOW-SIZE ARGS...: headless Chromium, a profile of its own, bounded in time
    local size=$1
    shift
    timeout 60 chromium --headless --disable-gpu --no-sandbox --hide-scrollbars \
        --user-data-dir="$SCRATCH/profile" --window-size="$size" "$@" 2>/dev/null
}

# Where the layout put each chart: a copy of the page with a script that writes the boxes.
sed 's|</body>|<script>const o = [];for (const s of document.querySelectorAll("svg")) {const r = s.getBoundingClientRect();o.push([s.id, r.left, r.top + scrollY, r.width, r.height, s.getAttribute("width"), s.getAttribute("height")].join(" "));}o.push("page 0 0 0 " + document.documentElement.scrollHeight);const p = document.createElement("pre");p.id = "boxes";p.textContent = o.join("\\n");document.body.appendChild(p);</script></body>|' \
    "$SCRATCH/UA3ABC.html" >"$SCRATCH/measure.html"
browser 900,1000 --dump-dom "file://$SCRATCH/measure.html" |
    "$PY" -c 'import re, sys; print(re.search("<pre id=\"boxes\">(.*?)</pre>", sys.stdin.read(), re.S)[1])' \
        >"$SCRATCH/boxes" || e2e_fail "no boxes from the browser"
height=$(awk '$1 == "page" { print $5 }' "$SCRATCH/boxes")
[ -n "$height" ] && [ "$height" -gt 1000 ] || e2e_fail "no layout: $(cat "$SCRATCH/boxes")"
browser "900,$height" --screenshot="$SCRATCH/light.png" "file://$SCRATCH/UA3ABC.html" >/dev/null
browser 900,600 --force-dark-mode --screenshot="$SCRATCH/dark.png" "file://$SCRATCH/UA3ABC.html" \
    >/dev/null

"$PY" - "$SCRATCH" <<'PYTHON' || e2e_fail "the rendered page is wrong"
import sys
from PIL import Image

folder = sys.argv[1]
boxes = {}
for line in open(folder + "/boxes"):
    words = line.split()
    if len(words) >= 5:
        boxes[words[0]] = [float(w) for w in words[1:5]] + words[5:]
failed = []
for chart in ("hours", "rate", "score", "oblasts", "zones-1", "zones-2"):
    if chart not in boxes:
        failed.append(chart + ": not laid out")
        continue
    x, y, w, h, width, height = boxes[chart]
    if abs(w - float(width)) > 1 or abs(h - float(height)) > 1:
        failed.append("%s: %gx%g on the page, %sx%s asked" % (chart, w, h, width, height))

light = Image.open(folder + "/light.png").convert("RGB")
pixels = light.load()
W, H = light.size
background = pixels[2, 2]
inked = sum(1 for i in range(0, W, 3) for j in range(0, H, 3) if pixels[i, j] != background)
if background != (255, 255, 255) or inked < W * H / 9 * 0.05:
    failed.append("light page blank: background %s, %d inked samples" % (background, inked))

def colours(box):
    x, y, w, h = (int(v) for v in box[:4])
    return Image.Image.getcolors(light.crop((x, y, x + w, y + h)), 1 << 20) or []

def count(found, rgb):
    return sum(n for n, c in found if c == rgb)

bands = {"1.8": (0x8E, 0x44, 0xAD), "3.5": (0x2E, 0x86, 0xC1), "7": (0x17, 0xA5, 0x89),
         "14": (0xD4, 0xAC, 0x0D), "21": (0xCA, 0x6F, 0x1E), "28": (0xC0, 0x39, 0x2B)}
if "hours" in boxes:
    found = colours(boxes["hours"])
    for band, rgb in bands.items():
        if count(found, rgb) < 50:
            failed.append("hours: the %s MHz bars are not drawn" % band)
if "oblasts" in boxes and count(colours(boxes["oblasts"]), (0x2E, 0x8B, 0x57)) < 77 * 1000:
    failed.append("oblasts: the worked cells are not drawn")

dark = Image.open(folder + "/dark.png").convert("RGB")
if sum(dark.getpixel((2, 2))) > 150:
    failed.append("dark theme: background %s" % (dark.getpixel((2, 2)),))
bright = sum(1 for i in range(0, dark.size[0], 2) for j in range(0, dark.size[1], 2)
             if sum(dark.getpixel((i, j))) > 600)
if bright < 200:
    failed.append("dark theme: no light text (%d samples)" % bright)
for f in failed:
    print(f)
sys.exit(1 if failed else 0)
PYTHON
echo "PASS"
