"""Fits pictures onto texture pages."""

import math

import numpy as np
from PIL import Image

from .files import ArtError

MAX_SIDE = 2048  # what many phones take at most
PADDING = 2  # each picture's edge is repeated this far, so that bilinear sampling never reaches a neighbour


def trimmed(image):
    """The visible part of the image, with a clear pixel around it to fade into, and its left and top."""
    left, top, right, bottom = image.getchannel("A").point(lambda alpha: alpha > 1).getbbox() or (0, 0, 1, 1)
    box = (max(left - 1, 0), max(top - 1, 0), min(right + 1, image.width), min(bottom + 1, image.height))
    return image.crop(box), box[0], box[1]


def pack(images):
    """Answers the pages, and (page, x, y) for each image. Identical images share a place."""
    keys = [(image.size, image.tobytes()) for image in images]
    waiting = dict(zip(keys, images))
    pages, places = [], {}
    while waiting:
        sizes = [(image.width + 2 * PADDING, image.height + 2 * PADDING) for image in waiting.values()]
        corners, (width, height) = best_layout(sizes)
        if not corners:
            raise ArtError(f"a frame is larger than a page of {MAX_SIDE} pixels")
        page = np.zeros((height, width, 4), np.uint8)
        for index, key in enumerate(list(waiting)):
            if index in corners:
                (x, y), (w, h) = corners[index], sizes[index]
                page[y : y + h, x : x + w] = np.pad(waiting.pop(key), [(PADDING,), (PADDING,), (0,)], "edge")
                places[key] = (len(pages), x + PADDING, y + PADDING)
        page[page[..., 3] == 0] = 0
        pages.append(Image.fromarray(page))
    return pages, [places[key] for key in keys]


def best_layout(sizes):
    """Of a range of page widths, the one that takes the most rectangles in the least area."""
    side = math.sqrt(sum(w * h for w, h in sizes))
    widest = max(w for w, _ in sizes)
    widths = {min(MAX_SIDE, max(widest, round(side * step / 20))) for step in range(14, 32)}
    layouts = [layout(sizes, width) for width in sorted(widths)]
    return min(layouts, key=lambda result: (-len(result[0]), math.prod(result[1])))


def layout(sizes, width):
    """Drops the rectangles, tallest first, each as near the top as it goes. Answers their corners and the extent."""
    skyline = np.zeros(width, int)
    corners = {}
    for index in sorted(range(len(sizes)), key=lambda index: sizes[index][::-1], reverse=True):
        w, h = sizes[index]
        steps = [0, *(np.flatnonzero(np.diff(skyline)) + 1).tolist()]
        y, x = min(((int(skyline[x : x + w].max()), x) for x in steps if x + w <= width), default=(MAX_SIDE, 0))
        if y + h <= MAX_SIDE:
            corners[index] = (x, y)
            skyline[x : x + w] = y + h
    return corners, (max((x + sizes[index][0] for index, (x, _) in corners.items()), default=0), int(skyline.max()))
