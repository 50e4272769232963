"""Where things lie, and how they are written: whole or not at all, and the same bytes every time."""

import io
import os
import plistlib
import struct
import zlib
from pathlib import Path

import numpy as np

ART = Path(__file__).resolve().parent.parent
ASSETS = ART.parent / "assets"
CACHE = ART / ".cache"
SHEETS = ART / ".sheets"

SCALE = 2  # pixels to the design unit, unless an atlas or a frame says otherwise


class ArtError(Exception):
    """A mistake in the sources, worded for the artist who made it."""


def write(path, data):
    """Replaces the file in one step, so that a running game or another build never reads half of it."""
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    CACHE.mkdir(exist_ok=True)
    draft = CACHE / f"{os.getpid()}-{path.name}"
    draft.write_bytes(data)
    draft.replace(path)


def plist(contents):
    return plistlib.dumps(contents)


def png(image, level=6):
    """An RGBA PNG whose rows all use the Up filter, which decodes several times faster than Paeth."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = np.asarray(image).reshape(image.height, -1)
    filtered = np.full((image.height, 1 + rows.shape[1]), 2, np.uint8)
    filtered[:, 1:] = rows
    filtered[1:, 1:] -= rows[:-1]
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(filtered.tobytes(), level))
        + chunk(b"IEND", b"")
    )


def jpeg(image):
    stream = io.BytesIO()
    image.convert("RGB").save(stream, "JPEG", quality=90, optimize=True)
    return stream.getvalue()
