"""The sound effects. Those with a tune are in the music's key, C major."""

import numpy as np

from . import synth
from .synth import clock, glide, hiss, mix, noise, pitch, ringing, sine, struck


def run(instrument, notes, step, start=0, gain=1):
    """The voices of notes played one after another."""
    return [(start + i * step, gain, instrument(pitch(note), step)) for i, note in enumerate(notes.split())]


def echoing(samples, seconds):
    return synth.reverberated(np.pad(samples, (0, round(seconds * synth.RATE / 2))), seconds, wet=0.3)


def knock(hertz, ring=1):
    """On a block of wood; a larger `ring` is a hollower block, which sounds on for longer."""
    partials = [(1, 1, 0.016 * ring), (2.6, 0.4, 0.008 * ring), (4.3, 0.15, 0.004 * ring)]
    return ringing(hertz, 0.1 * ring, partials, attack=0.0005)


def button():
    """A drop of water."""
    return mix((0, 1, glide(380, 1150, 0.13, 0.028)), (0, 0.25, knock(1400)))


def shot():
    """A soft pop, over before the next one. Its overtones carry the thump to a phone's speaker."""
    return mix(
        (0, 0.8, glide(620, 130, 0.14, 0.03)),
        (0, 0.7, glide(1240, 260, 0.1, 0.02)),
        (0, 0.5, glide(1860, 390, 0.08, 0.015)),
        (0, 0.8, hiss(700, 3200, 0.02)),
    )


def net():
    """A swish that lands in a small splash."""
    return mix(
        (0, 1, hiss(1300, 4800, 0.042, attack=0.03, seed=1)),
        (0.04, 0.6, hiss(350, 1400, 0.035, attack=0.01, seed=2)),
        (0.07, 0.1, glide(650, 1300, 0.1, 0.02)),
    )


def coins():
    """Three coins on a heap. They die fast, because a full net pays many times in a row."""
    metal = [(1, 1, 0.045), (1.004, 0.4, 0.06), (2.32, 0.3, 0.025), (3.87, 0.12, 0.012)]
    clinks = [(0, 0.8, "G6"), (0.055, 0.7, "E7"), (0.115, 1, "C7")]
    return mix(*((start, gain, ringing(pitch(note), 0.28, metal, attack=0.0005)) for start, gain, note in clinks))


def empty_purse():
    """Two hollow notes, falling: odd overtones only, strong enough to be heard from a phone."""
    hollow = [(1, 1, 0.055), (3, 0.7, 0.045), (5, 0.45, 0.03), (7, 0.2, 0.02)]
    return mix((0, 0.9, ringing(pitch("E4"), 0.16, hollow)), (0.12, 1, ringing(pitch("B3"), 0.26, hollow)))


def countdown():
    """A clock ticking through the last two seconds."""
    return mix(*((i / 2, 0.7 + i / 10, knock(pitch("G5" if i % 2 else "C6"), ring=2)) for i in range(4)))


def free_coins():
    return echoing(mix(*run(synth.bell, "G4 C5 E5", 0.11), *run(synth.marimba, "G4 C5 E5", 0.11, gain=0.2)), 0.5)


def missile():
    """A motor winding up in a rush of water."""
    t = clock(1.1)
    pitches = 110 * 2 ** (2.6 * t) * (1 + 0.03 * np.sin(2 * np.pi * 19 * t))
    motor = sum(sine(k * pitches) / k**1.4 for k in range(1, 6))
    rush = noise(1.1, 200, 900, seed=3) * (1.1 - t) + noise(1.1, 1200, 4200, seed=4) * t
    return mix((0, 1, (0.4 * motor + rush) * np.sin(np.pi * t / 1.1) ** 0.8), (0, 0.7, glide(260, 80, 0.25, 0.05)))


def explosion():
    """A thump under water, and the froth that follows it. The crack of the blast is what a phone's speaker gives."""
    blast = mix(
        (0, 1, glide(170, 42, 1.2, 0.2)),
        (0, 1.8, hiss(70, 520, 0.3, seed=5)),
        (0, 2.4, hiss(400, 2600, 0.18, seed=6)),
        (0.1, 0.35, hiss(1500, 5000, 0.26, attack=0.2, seed=7)),
        (0.35, 0.07, bubbles()),
    )
    return np.tanh(1.2 * blast)


def bubbles():
    dice = np.random.RandomState(8)
    voices = []
    for i in range(26):
        hertz = dice.uniform(260, 620) * (1 + i / 26)
        gain = np.sin(np.pi * (i + 3) / 30) * dice.uniform(0.5, 1)
        start = i * 0.05 + dice.uniform(0, 0.035)
        voices.append((start, gain, glide(hertz, 2.1 * hertz, 0.14, dice.uniform(0.018, 0.034))))
    return mix(*voices)


def mermaid():
    """A sweep of the harp, and two sung notes."""
    harp = run(lambda hertz, _: synth.string(hertz, 0.9), "C4 E4 G4 A4 C5 D5 E5 G5 A5 C6", 0.05)
    song = [(0.45, 1.3, synth.flute(pitch("G5"), 0.3)), (0.75, 1.3, synth.flute(pitch("C6"), 0.7))]
    return echoing(mix(*harp, *song, *run(synth.bell, "E6 G6", 0.16, start=0.8, gain=0.5)), 0.9)


def ratchet():
    """The cannon's mount clicking round, and locking."""
    clicks = [(i * 0.04, 0.6, hiss(1800 + 300 * i, 5000, 0.005, seed=i)) for i in range(5)]
    return mix(*clicks, (0.22, 0.8, knock(330)), (0.22, 0.2, ringing(1180, 0.2, [(1, 1, 0.04), (2.7, 0.4, 0.02)])))


def fanfare():
    def trumpet(hertz, held):
        t = clock(held)
        return sum(np.sin(2 * np.pi * k * hertz * t) / k**1.3 * struck(t, 1.4 / k, 0.008 * k) for k in range(1, 8))

    chord = [(0.48, 0.55, synth.faded(trumpet(pitch(note), 0.8), 0.4)) for note in ("E5", "G5", "C6")]
    return echoing(mix(*run(trumpet, "G4 C5 E5 G5", 0.12), *chord), 0.7)
