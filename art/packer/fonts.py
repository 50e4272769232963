"""Bitmap fonts: printable ASCII on one page, in its final colours, and the .fnt file that describes it."""

import string
import subprocess

import numpy as np
from PIL import Image, ImageColor, ImageDraw, ImageFont

from . import files, packing
from .files import SCALE, ArtError

CHARACTERS = [chr(code) for code in range(32, 127)]
KERNED = string.ascii_letters + ".,'"
OVERSAMPLING = 4  # glyphs are drawn large and reduced, so that hinting does not bend them


def build(listing):
    built = {}
    for name, style in listing.data["fonts"].items():
        built.update(Font(style).files(name))
    return built


def face_file(pattern):
    answer = subprocess.check_output(["fc-match", "--format=%{family}\n%{file}", pattern], text=True)
    families, path = answer.splitlines()
    if pattern.split(":")[0] not in families.split(","):
        raise ArtError(f"the typeface '{pattern}' is not installed")
    return path


class Font:
    """Lengths are in pixels of the page, y down from the top of the line."""

    def __init__(self, style):
        self.style = style
        self.face = ImageFont.truetype(face_file(style["face"]), style["size"] * SCALE * OVERSAMPLING)
        self.outline = style.get("outline", {"width": 0, "colour": style["fill"][0]})
        self.line = style["line"] * SCALE
        self.capital = -self.face.getbbox("H", anchor="ls")[1] / OVERSAMPLING
        # Capitals and digits stand in the middle of the line, so that a label is centred on its point.
        self.base = round((self.line + self.capital) / 2)

    def files(self, name):
        glyphs = [self.glyph(character) for character in CHARACTERS]
        (page,), places = packing.pack([image for image, _, _ in glyphs])
        kernings = [(a, b, amount) for a in KERNED for b in KERNED if (amount := self.kerning(a, b))]
        lines = [
            f'info face="{self.face.getname()[0]}" size={self.style["size"] * SCALE}',
            f"common lineHeight={self.line} base={self.base} scaleW={page.width} scaleH={page.height} pages=1",
            f'page id=0 file="{name}.png"',
            f"chars count={len(CHARACTERS)}",
        ]
        for character, (image, left, top), (_, x, y) in zip(CHARACTERS, glyphs, places):
            lines.append(
                f"char id={ord(character)} x={x} y={y} width={image.width} height={image.height}"
                f" xoffset={left} yoffset={top} xadvance={self.advance(character)}"
            )
        lines.append(f"kernings count={len(kernings)}")
        lines += [f"kerning first={ord(a)} second={ord(b)} amount={amount}" for a, b, amount in kernings]
        return {f"{name}.fnt": "\n".join([*lines, ""]).encode(), f"{name}.png": files.png(page)}

    def width(self, text):
        return self.face.getlength(text, features=["-liga"]) / OVERSAMPLING

    def advance(self, character):
        """With room for the outline, which would otherwise cover the glyph before."""
        return round(self.width(character) + self.outline["width"] * SCALE / 2)

    def kerning(self, first, second):
        return round(self.width(first + second) - self.width(first) - self.width(second))

    def glyph(self, character):
        """The trimmed picture, and its offset from the pen."""
        margin = self.line // 2
        size = (2 * self.line + margin, self.line + 2 * margin)
        pen = (margin + (self.advance(character) - self.width(character)) / 2, margin + self.base)

        def coverage(stroke):
            mask = Image.new("L", [length * OVERSAMPLING for length in size])
            origin = [round(length * OVERSAMPLING) for length in pen]
            stroke = round(stroke * SCALE * OVERSAMPLING)
            ImageDraw.Draw(mask).text(origin, character, 255, self.face, "ls", stroke_width=stroke)
            return mask.reduce(OVERSAMPLING)

        edge = Image.new("RGB", size, self.outline["colour"])
        image = Image.composite(self.gradient(size, baseline=pen[1]), edge, coverage(0))
        image.putalpha(coverage(self.outline["width"]))
        image, left, top = packing.trimmed(image)
        return (image, 0, 0) if character == " " else (image, left - margin, top - margin)

    def gradient(self, size, baseline):
        colours = np.array([ImageColor.getrgb(colour) for colour in self.style["fill"]])
        stops = np.linspace(baseline - self.capital, baseline, len(colours))
        column = np.stack([np.interp(range(size[1]), stops, channel) for channel in colours.T], axis=-1)
        return Image.fromarray(column.round().astype(np.uint8)[:, None]).resize(size, Image.Resampling.NEAREST)
