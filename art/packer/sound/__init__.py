"""Synthesises the effects and the music, levels them by loudness, and encodes them as Ogg Vorbis."""

import subprocess

import numpy as np

from ..files import ArtError
from . import effects, loudness, music, synth

CEILING = -1  # dBTP, that no file passes once decoded
# Encoding moves the peaks a little, so the limiter holds them further down, and lower again if need be.
CODEC_MARGINS = (0.5, 1, 2)
LOUDNESS_TOLERANCE = 0.3  # LU


def build(listing):
    built = {}
    for key, sound in listing.data["sounds"].items():
        if "tune" in sound:
            samples = music.perform(listing.data["tunes"][sound["tune"]])
            measure = loudness.integrated
        else:
            samples = synth.faded(getattr(effects, sound["effect"])())
            measure = loudness.loudest_moment
        built[f"{key}.ogg"] = levelled(key, samples, sound["loudness"], measure)
    return built


def levelled(key, samples, target, measure):
    """Encoded at the loudness asked for (LUFS), with no peak over the ceiling."""
    for margin in CODEC_MARGINS:
        for _ in range(4):  # what the limiter takes off, the gain makes up
            samples = samples * 10 ** ((target - measure(samples, synth.RATE)) / 20)
            samples = loudness.limited(samples, CEILING - margin, synth.RATE)
        encoded = ogg(samples)
        heard = decoded(encoded, samples.ndim)
        if loudness.true_peak(heard) <= CEILING:
            break
    else:
        raise ArtError(f"{key} cannot be made as loud as {target} LUFS without passing {CEILING} dBTP")
    if abs(measure(heard, synth.RATE) - target) > LOUDNESS_TOLERANCE:
        raise ArtError(f"{key} is too sharp to be {target} LUFS: the limiter would flatten it")
    return encoded


def ogg(samples):
    """One column of samples to a channel. The stream's serial number is fixed; by default it is random."""
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    command = f"oggenc --quiet --raw --raw-chan={channels} --raw-rate={synth.RATE} --quality=5 --serial=1 -"
    return subprocess.check_output(command.split(), input=np.round(samples * 32767).astype("<i2").tobytes())


def decoded(encoded, dimensions):
    """As the game hears it."""
    raw = subprocess.check_output("oggdec --quiet --raw --bits=16 --output=- -".split(), input=encoded)
    samples = np.frombuffer(raw, "<i2") / 32768
    return samples if dimensions == 1 else samples.reshape(-1, 2)
