"""The app's icon, drawn from the icon font the game draws its own icons
with: a taxi (the font's "local_taxi", U+E559) on the game's yellow.
    python3 icon.py FONT.ttf OUT.svg
"""
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

font_path, out_path = sys.argv[1:3]
font = TTFont(font_path)
glyph_name = font.getBestCmap()[0xE559]
glyphs = font.getGlyphSet()
pen = SVGPathPen(glyphs)
glyphs[glyph_name].draw(pen)
em = font["head"].unitsPerEm
ascent = font["hhea"].ascent
# The glyph's em square fills the middle three fifths; y runs up in the font.
size = 512
inner = size * 0.6
scale = inner / em
offset = (size - inner) / 2
svg = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" width="{size}" height="{size}">
<rect width="{size}" height="{size}" rx="96" fill="#f2b632"/>
<path fill="#1d2633" transform="translate({offset:.1f} {offset + ascent * scale:.1f}) scale({scale:.4f} {-scale:.4f})" d="{pen.getCommands()}"/>
</svg>
"""
with open(out_path, "w", encoding="utf-8") as out:
    out.write(svg)
