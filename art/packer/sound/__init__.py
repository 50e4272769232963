"""Synthesises the effects and the music, and encodes them as Ogg Vorbis."""

import subprocess

import numpy as np

from . import effects, music, synth


def build(listing):
    built = {}
    for key, sound in listing.data["sounds"].items():
        if "tune" in sound:
            samples = music.perform(listing.data["tunes"][sound["tune"]])
        else:
            samples = synth.faded(getattr(effects, sound["effect"])())
        built[f"{key}.ogg"] = ogg(synth.normalised(samples) * 10 ** (sound["peak"] / 20))
    return built


def ogg(samples):
    """One column of samples to a channel. The stream's serial number is fixed; by default it is random."""
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    command = f"oggenc --quiet --raw --raw-chan={channels} --raw-rate={synth.RATE} --quality=5 --serial=1 -"
    return subprocess.check_output(command.split(), input=np.round(samples * 32767).astype("<i2").tobytes())
