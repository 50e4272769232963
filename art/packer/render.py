"""Turns a frame's options into pixels."""

import hashlib
import importlib
import json
from pathlib import Path

from PIL import Image, ImageEnhance, ImageOps

from . import files, svg
from .files import ArtError

# What only says where a drawing goes, or is done to it afterwards, does not make it a different drawing.
AFTER_DRAWING = {"scale", "trim", "jpeg", "shrink", "brightness", "saturation", "opacity", "flip"}
AFTER_DRAWING |= {"size", "layers", "at", "zoom", "rotate"}


def frame(options, scale):
    """The whole frame as an RGBA image of `scale` pixels to the unit."""
    if "shrink" in options:
        image = Image.new("RGBA", svg.pixels(size(options), scale))
        place(image, layered(options, scale * options["shrink"]), (image.width / 2, image.height / 2))
    else:
        image = layered(options, scale)
    return retouched(image, options)


def size(options):
    if "size" in options:
        return options["size"]
    if "svg" in options:
        return document(options).size
    if options.get("layers"):
        return size(options["layers"][0])
    raise ArtError("a frame needs an svg, layers or a size")


def document(options):
    return svg.Document(files.ART / options["svg"]).edit(options)


def layered(options, scale):
    """The frame's own drawing, if it has one, with its layers over it."""
    if "svg" in options and "size" not in options:
        image = drawing(options, scale)
    else:
        image = Image.new("RGBA", svg.pixels(size(options), scale))
        if "svg" in options:
            place(image, drawing(options, scale), (image.width / 2, image.height / 2))
    for layer in options.get("layers", []):
        part = frame(layer, scale * layer.get("zoom", 1))
        if layer.get("rotate"):
            part = part.convert("RGBa").rotate(-layer["rotate"], Image.Resampling.BICUBIC, expand=True).convert("RGBA")
        centre = [length * scale for length in layer["at"]] if "at" in layer else (image.width / 2, image.height / 2)
        place(image, part, centre)
    return image


def place(image, part, centre):
    layer = Image.new("RGBA", image.size)
    layer.paste(part, (round(centre[0] - part.width / 2), round(centre[1] - part.height / 2)))
    image.alpha_composite(layer)


def drawing(options, scale):
    """The SVG as rendered, or as the module named by `source` draws it. This is the slow step, so it is cached."""
    art = document(options)
    options = {key: value for key, value in options.items() if key not in AFTER_DRAWING}
    recipe = [art.source(), repr(float(scale)).encode(), Path(svg.__file__).read_bytes()]
    module = importlib.import_module(f"{__package__}.{options['source']}") if "source" in options else None
    if module:
        recipe += [Path(module.__file__).read_bytes(), json.dumps(options, sort_keys=True).encode()]

    cached = files.CACHE / f"{hashlib.sha1(b' '.join(recipe)).hexdigest()}.png"
    if cached.exists():
        return Image.open(cached).convert("RGBA")
    image = module.draw(art, options, scale) if module else art.render(scale)
    files.write(cached, files.png(image, level=1))
    return image


def retouched(image, options):
    if "x" in options.get("flip", ""):
        image = ImageOps.mirror(image)
    if "y" in options.get("flip", ""):
        image = ImageOps.flip(image)
    if "saturation" in options:
        image = ImageEnhance.Color(image).enhance(options["saturation"])
    if "brightness" in options:
        image = ImageEnhance.Brightness(image).enhance(options["brightness"])
    if "opacity" in options:
        image.putalpha(image.getchannel("A").point(lambda alpha: round(alpha * options["opacity"])))
    return image
