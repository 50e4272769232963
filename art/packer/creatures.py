"""Poses the creatures: one drawing each, moved part by part and bent along its spine.

A creature faces left, with the middle of its frame at (0, 0). Each top-level group of its drawing is a part, which
turns and grows about its `data-pivot`; a pair is NAME-left (the lower one) and NAME-right. A frame's `motion` names one
of the functions at the end of this file, which sets the pose for frame `i` of the creature, counted from 0.

Points are complex numbers in design units, y down. A warp answers, for points of the posed picture, the points of the
drawing that are seen there.
"""

import copy
import fnmatch
import functools
from math import tau

import numpy as np
from numpy import cos, sin
from PIL import Image

from . import svg

OVERSAMPLING = 2
COLOUR_STEP = 5  # too fine to see, but it makes the page much smaller and so quicker to load


def draw(document, options, scale):
    pose = Pose(document)
    MOTIONS[options["motion"]](pose, options["n"] - 1)
    return pose.render(scale).point(lambda level: round(level / COLOUR_STEP) * COLOUR_STEP)


class Pose:
    def __init__(self, document):
        self.document = document
        parts = {group.get("id"): group for group in document.root.findall(svg.SVG + "g")}
        self.pivots = {name: pivot_of(part) for name, part in parts.items()}
        self.opacity = {name: float(part.get("display") != "none") for name, part in parts.items()}
        self.warps = {name: [] for name in parts}

    def parts(self, pattern):
        return fnmatch.filter(self.warps, pattern)

    def show(self, *patterns, instead_of="", opacity=1):
        self.opacity.update({name: 0 for name in self.parts(instead_of)})
        self.opacity.update({name: opacity for pattern in patterns for name in self.parts(pattern)})

    def hide(self, *patterns):
        self.show(*patterns, opacity=0)

    def warp(self, pattern, warp):
        for name in self.parts(pattern):
            self.warps[name].append(warp)

    def move(self, pattern, turn=0, size=1, height=1, shift=0, about=None):
        """Scales, turns and shifts parts. `turn` is in degrees clockwise, or a function of the distance from the pivot,
        which curls a limb; `height` scales y alone."""
        for name in self.parts(pattern):

            def warp(points, pivot=self.pivots[name] if about is None else about):
                arm = (points - shift - pivot) / size
                arm = arm * np.exp(-1j * np.radians(turn(abs(arm)) if callable(turn) else turn))
                return pivot + arm.real + 1j * arm.imag / height

            self.warps[name].append(warp)

    def pair(self, name, turn=0, size=1, shift=0):
        """Moves the left one of a pair, and the right one as its mirror image. A positive turn swings them forwards."""
        self.move(f"{name}-left", turn, size, shift=shift)
        mirrored = (lambda reach: -turn(reach)) if callable(turn) else -turn
        self.move(f"{name}-right", mirrored, size, shift=np.conj(shift))

    def bend(self, sway, pattern="*"):
        """Lays parts along a spine that lies `sway(x)` to the side, without stretching it."""
        along = np.linspace(-250, 250, 501)
        heading = np.exp(1j * np.arctan(np.gradient(sway(along))))
        spine = np.cumsum(heading)
        spine += 1j * sway(0.0) - spine[len(along) // 2]

        def warp(points):
            x = points.real
            for _ in range(4):  # closes in on the nearest point of the spine
                offset = (points - np.interp(x, along, spine)) / np.interp(x, along, heading)
                x = x + offset.real
            return x + 1j * offset.imag

        self.warp(pattern, warp)

    def swim(self, phase, neck, tip, reach, wavelength):
        """A wave that starts at x = `neck` and runs back, growing to `reach` at x = `tip`."""
        self.bend(lambda x: reach * ramp(x, neck, tip) ** 1.7 * cos(phase - tau * (x - 0.6 * tip) / wavelength))

    def arch(self, side, length, depth):
        """Head and tail both thrown to one side, by `depth` at `length` from the middle."""
        self.bend(lambda x: side * depth * ((x / length) ** 2 - 0.4))

    def render(self, scale):
        size = svg.pixels(self.document.size, scale)
        (width, height), (columns, rows) = self.document.size, (side * OVERSAMPLING for side in size)
        x, y = np.meshgrid((np.arange(columns) + 0.5) / columns - 0.5, (np.arange(rows) + 0.5) / rows - 0.5)
        grid = x * width + 1j * y * height

        @functools.cache  # the warps applied last are mostly the same for every part
        def seen_through(*warps):
            return warps[0](seen_through(*warps[1:])) if warps else grid

        canvas = np.zeros((rows, columns, 4), np.float32)
        for name, warps in self.warps.items():
            if self.opacity[name]:
                points = seen_through(*warps)
                column, row = (points.real / width + 0.5) * columns - 0.5, (points.imag / height + 0.5) * rows - 0.5
                paint(canvas, part_image(self.document, name, (columns, rows)), column, row, self.opacity[name])
        image = Image.frombytes("RGBa", (columns, rows), canvas.round().astype(np.uint8).tobytes())
        return image.resize(size, Image.Resampling.HAMMING).convert("RGBA")


def pivot_of(part):
    return complex(*map(float, part.get("data-pivot", "0 0").split()))


_part_images = {}


def part_image(document, name, size):
    """One part alone, premultiplied. The others become definitions, since a part may be a mirror image of one."""
    key = (document.source(), name, size)
    if key not in _part_images:
        alone = copy.deepcopy(document)
        alone.set(name, "display", "inline")
        for group in alone.root.findall(svg.SVG + "g"):
            if group.get("id") != name:
                group.tag = svg.SVG + "defs"
        image = alone.render(size[0] / document.size[0])
        _part_images[key] = image.convert("RGBa").resize(size)
    return _part_images[key]


def paint(canvas, image, column, row, opacity):
    """Lays the image, sampled at these pixel positions, over the canvas."""
    left, top, right, bottom = image.getbbox()
    covered = (column > left - 1) & (column < right) & (row > top - 1) & (row < bottom)
    pixels = np.pad(np.asarray(image), ((1, 1), (1, 1), (0, 0)))
    (x, across), (y, down) = (np.divmod(position[covered] + 1, 1) for position in (column, row))
    x, y, across, down = x.astype(int), y.astype(int), across[:, None], down[:, None]
    upper, lower = (pixels[line, x] * (1 - across) + pixels[line, x + 1] * across for line in (y, y + 1))
    colour = (upper * (1 - down) + lower * down) * opacity
    canvas[covered] = colour + canvas[covered] * (1 - colour[:, 3:] / 255)


def ramp(value, start, end):
    """0 up to `start`, 1 at `end`, and rising on."""
    return np.maximum((value - start) / (end - start), 0)


def wave(phase, angle, length, lag=2.0, rest=0):
    """A turn that travels out along a limb: at `length` from the pivot it is `angle` degrees, `lag` radians late."""
    return lambda reach: (rest + angle * sin(phase - lag * reach / length)) * np.minimum(reach / length, 1.3) ** 0.6


# The motions. Their frame ranges are the ones that the fish kinds in Classes/playfield/ play.

MOTIONS = {}


def motion(function):
    MOTIONS[function.__name__] = function
    return function


def finned(pose, i, swimming, neck, tip, reach):
    """Swims for so many frames; the two after them thrash in the net."""
    if i < swimming:
        phase = tau * i / swimming
        pose.pair("fin", wave(phase, 17, 13, lag=0.8, rest=-5))
        pose.pair("rear-fin", 9 * sin(phase - 1.5))
        pose.pair("sail", 3 * sin(phase - 1.5))
        pose.pair("whisker", wave(phase, 9, 16, rest=-6))
        pose.swim(phase, neck, tip, reach, wavelength=3.6 * tip)
    else:
        side = (1, -1)[i - swimming]
        pose.show("eyes-shut", instead_of="eyes")
        pose.move("fin-*", -14 * side)
        pose.pair("fin", -18)
        pose.arch(side, tip, reach)


@motion
def reef_fish(pose, i):
    tip = 0.42 * pose.document.size[0]
    finned(pose, i, 6, neck=-0.5 * tip, tip=tip, reach=7)


@motion
def koi(pose, i):
    finned(pose, i, 8, neck=-30, tip=50, reach=8.5)


@motion
def anglerfish(pose, i):
    phase = tau * i / 8
    pose.move("jaw", shift=2.5 + 2.5 * cos(phase) if i < 8 else (2, 7)[i - 8])
    pose.move("glow", size=0.9 - 0.1 * cos(phase) if i < 8 else (0.4, 0.7)[i - 8])
    for part in ("lure", "glow", "lamp"):
        pose.move(part, wave(phase, 6, 40, rest=-2), about=pose.pivots["lure"])
    finned(pose, i, 8, neck=-12, tip=58, reach=-10)


@motion
def pufferfish(pose, i):
    """0-4 swim, 5-10 blow up and go down again, 11-12 caught."""
    if i < 5:
        finned(pose, i, 5, neck=-6, tip=28, reach=5.5)
        pose.move("*", size=0.92, height=0.92, about=0)
        return
    size, height, turn = (
        (0.8, 0.88, 0), (1, 0.96, 0), (0.96, 1.05, 5), (1, 0.98, -5), (0.93, 1, 2), (0.8, 0.86, 0),
        (0.95, 1, 13), (0.95, 1, -13),
    )[i - 5]  # fmt: skip
    pose.hide("body")
    pose.show("ball", "eyes-wide" if i < 11 else "eyes-shut", instead_of="eyes")
    pose.pair("fin", (14, -14)[i % 2], shift=6j)
    pose.move("tail", (-12, 12)[i % 2], size=0.85, shift=4)
    pose.move("*", turn, size, height, about=0)


@motion
def turtle(pose, i):
    """0-6 swim, 7-9 draw in until only the eyes peep out, 10-11 caught: eyes shut, then nothing but shell."""
    if i < 7:
        phase = tau * i / 7
        pose.pair("flipper", lambda reach: -24 + 24 * cos(phase - reach / 70), size=0.97)
        pose.pair("rear-flipper", wave(phase, 14, 26, lag=0.6))
        pose.move("tail", 12 * sin(phase))
        for part in ("head", "eyes"):
            pose.move(part, shift=-1.5 * sin(phase))
        return
    drawn_in = (0.4, 0.8, 1, 1.04, 1.9)[i - 7]
    if i >= 10:
        pose.show("eyes-shut", instead_of="eyes")
    pose.pair("flipper", 14 * drawn_in, size=max(1 - 0.5 * drawn_in, 0.2), shift=(3 - 2j) * drawn_in**2)
    pose.pair("rear-flipper", size=1 - 0.3 * drawn_in, shift=-3 * drawn_in**2)
    for part in ("head", "eyes*"):
        pose.move(part, size=1 - 0.08 * drawn_in, shift=9.5 * drawn_in + 12 * max(drawn_in - 1, 0), about=-30)
    pose.move("tail", shift=-9 * drawn_in)


@motion
def squid(pose, i):
    """0-11 one pulse: the arms open as the mantle fills, and close as it jets. 12-13 caught."""
    phase, fling = tau * i / 12, 0
    if i >= 12:
        phase, fling = (0.8, 3.9)[i - 12], 1
        pose.show("eyes-shut", instead_of="eyes")
    pose.move("mantle", height=1 + 0.07 * sin(phase))
    pose.pair("fin", wave(2 * phase, 5, 34), shift=2j * sin(phase) - 2j)
    pose.pair("outer-arm", wave(phase, 13, 70, lag=2.2, rest=-3 + 14 * fling))
    pose.pair("tentacle", wave(phase - 0.3, 8, 105, lag=3.4, rest=1 + 9 * fling))
    pose.pair("middle-arm", wave(phase, 6, 85, lag=3.0, rest=7 * fling))
    pose.pair("inner-arm", wave(phase, 2.5, 100, lag=4.0, rest=3 * fling))
    if fling:
        pose.arch((1, -1)[i - 12], 120, 13)
    else:
        pose.swim(phase + 2, neck=10, tip=120, reach=4, wavelength=170)


@motion
def ray(pose, i):
    """0-10 one wingbeat, 11-12 caught: each wing thrown up in turn."""
    phase = tau * i / 11

    def beat(points):
        x, y = points.real, points.imag
        span = np.minimum(ramp(abs(y), 20, 85), 1)
        stroke = phase - 0.9 * span - x / 55 if i < 11 else np.where((y > 0) == (i == 11), 3.0, 0.7)
        folded = 0.5 - 0.5 * cos(stroke)
        return x - 11 * span**2 * sin(stroke) + 1j * y * (1 + 0.46 * folded * span)

    pose.warp("body", beat)
    pose.pair("horn", 7 * sin(phase))
    pose.pair("rear-fin", 8 * sin(phase - 2))
    if i < 11:
        pose.move("tail", wave(phase, 11, 56, lag=3.2))
    else:
        side = (1, -1)[i - 11]
        pose.show("eyes-shut", instead_of="eyes")
        pose.move("tail", lambda reach: side * 0.7 * reach)
        pose.move("*", 5 * side, about=0)


@motion
def whale(pose, i):
    """0-11 one stroke of the flukes, 12-14 a startled buck and a spout of bubbles."""
    phase = tau * i / 12
    for k, glint in enumerate(pose.parts("glint-*")):
        pose.move(glint, size=max(0.01, cos(phase + 2.4 * k) * 0.7 + 0.3))
    if i < 12:
        pose.move("flipper", wave(phase, 11, 55, lag=0.8, rest=-7))
        pose.move("far-flipper", 10 * sin(phase - 1))
        pose.swim(phase, neck=-70, tip=170, reach=14, wavelength=520)
        return
    step = i - 12
    pose.show("mouth", "eyes-wide", "bubbles", instead_of="eyes")
    pose.move("bubbles", size=(0.6, 0.95, 1)[step], shift=(0, 2, 14)[step])
    pose.move("*flipper", (-22, 4, -14)[step])
    pose.bend(lambda x: (-17, 22, -8)[step] * ramp(x, -70, 170) ** 2)


@motion
def mermaid(pose, i):
    """0-13 swim at ease, 14-17 startled, 18-31 swim hard to get away, 32-33 caught."""
    if 14 <= i < 18 or i >= 32:
        side = (1, -1)[i % 2]
        pose.show("face-startled" if i < 32 else "face-caught", instead_of="face")
        for arm, raised in (("arm-left", 1), ("arm-right", -1)):
            angle = (16 if i < 32 else 30) * raised + 12 * side
            pose.move(arm, lambda reach, angle=angle: angle * (0.6 + reach / 60))
        pose.pair("hair", wave(side, 8, 70))
        pose.arch(side, 110, (18, 20, 14, 8)[i - 14] if i < 32 else 15)
        return
    hurried = i >= 18
    phase = tau * (i - 18 * hurried) / 14
    if hurried:
        pose.show("face-resolute", instead_of="face")
    pose.pair("arm", wave(phase, 15 if hurried else 9, 48, lag=1.0, rest=4))
    pose.pair("hair", wave(phase, 6, 70, lag=4.5, rest=-7 * hurried))
    pose.move("flukes", height=0.92 + 0.08 * cos(2 * phase))
    pose.swim(phase, neck=-50, tip=110, reach=19 if hurried else 14, wavelength=230)


@motion
def clam(pose, i):
    """0 shut, 1-3 opening on its pearl, 4-7 caught: the pearl rises in a burst of light."""
    if i < 2:
        pose.move("lid", height=(1, 0.66)[i], shift=-2j * i)
        pose.move("pearl", size=0.9, shift=4j)
        pose.show("glow", opacity=0.7 * i)
        return
    pose.show("lid-inside", "glow", instead_of="lid")
    pose.move("lid-inside", height=0.66 if i == 2 else 1)
    step = max(i - 3, 0)
    pose.move("glow", size=0.65 if i == 2 else 0.85 + 0.06 * step)
    if step:
        pose.show("rays", "sparkles")
        pose.move("rays", 11 * step, size=0.7 + 0.09 * step)
        pose.move("sparkles", (0, -8, 5, -4)[step - 1], size=0.7 + 0.075 * step)
    pose.move("pearl", size=1 + 0.08 * step)
    for part in ("pearl", "glow", "rays"):
        pose.move(part, shift=-3.2j * step)
