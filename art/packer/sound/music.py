"""Plays a tune of sounds.toml as a stereo loop. What rings on past the end is heard at the start."""

import numpy as np

from . import synth
from .synth import RATE, glide, hiss, pitch

STEPS = 8  # to the bar
SWING = 0.06  # how late the off-beats come, in steps
STRUM = 0.011  # seconds from one string to the next

# Gain, and place from left (0) to right (1).
LEAD = (0.8, 0.44)
SECOND_LEAD = (0.4, 0.66)
BASS = (0.5, 0.5)
UKULELE = (0.24, 0.7)
DRUMS = {
    "shaker": (0.22, 0.25, lambda: hiss(4500, 9500, 0.022, attack=0.012)),
    "kick": (0.55, 0.5, lambda: glide(150, 52, 0.3, 0.06)),
    "clave": (0.13, 0.75, lambda: synth.ringing(pitch("C7"), 0.1, [(1, 1, 0.016)], attack=0.0005)),
    "high_conga": (0.3, 0.32, lambda: glide(400, 320, 0.25, 0.045)),
    "low_conga": (0.34, 0.38, lambda: glide(260, 190, 0.35, 0.07)),
}


class Loop:
    def __init__(self, bars, tempo):
        self.step = 30 / tempo
        self.samples = np.zeros((round(bars * STEPS * self.step * RATE), 2))

    def play(self, step, sound, gain, place, delay=0):
        start = round(((step + SWING * (step % 2)) * self.step + delay) * RATE)
        span = np.arange(start, start + len(sound)) % len(self.samples)
        self.samples[span] += np.outer(gain * synth.faded(sound), np.sqrt([1 - place, place]))

    def notes(self, bar, pattern):
        """The step, the symbol and the length in seconds of each note of a bar."""
        symbols = pattern.split() + ["."]
        for step, symbol in enumerate(symbols):
            if symbol not in "-.":
                steps = next(end for end in range(step + 1, len(symbols)) if symbols[end] != "-") - step
                yield bar * STEPS + step, symbol, steps * self.step


def perform(tune):
    bars = [(section, line) for section in tune["form"] for line in tune["parts"][section["part"]]]
    loop = Loop(len(bars), tune["tempo"])
    for bar, (section, line) in enumerate(bars):
        chord, melody = line.split(":")
        root, fifth, *strings = map(pitch, tune["chords"][chord].split())

        for instrument, seat in zip(section["lead"], (LEAD, SECOND_LEAD)):
            for step, note, held in loop.notes(bar, melody):
                loop.play(step, getattr(synth, instrument)(pitch(note), held), *seat)

        for step, degree, held in loop.notes(bar, tune["bass"]):
            loop.play(step, synth.bass(root if degree == "1" else fifth, held), *BASS)

        gain, place = UKULELE
        for step, loudness, held in loop.notes(bar, tune["strum"]):
            for i, hertz in enumerate(strings):
                loop.play(step, synth.string(hertz, held), gain * int(loudness) / 9, place, i * STRUM)

        for drum in section["drums"]:
            gain, place, sound = DRUMS[drum]
            for step, loudness, _ in loop.notes(bar, tune["drums"][drum]):
                loop.play(step, sound(), gain * int(loudness) / 9, place)

    return np.column_stack([synth.reverberated(side, 1.4, 0.28, seed) for seed, side in enumerate(loop.samples.T)])
