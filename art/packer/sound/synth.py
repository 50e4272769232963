"""Oscillators, filters and instruments. A sound is an array of samples; times are seconds, pitches are hertz."""

import numpy as np

RATE = 44100
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(note):
    """Of a note such as "C5"."""
    return 440 * 2 ** ((SEMITONES[note[0]] - 9) / 12 + int(note[1]) - 4)


def clock(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def sine(pitches):
    """A sine wave that follows a pitch given for every sample."""
    return np.sin(2 * np.pi * np.cumsum(pitches) / RATE)


def struck(t, decay, attack=0.002):
    """An envelope that rises at once and dies away."""
    return np.minimum(t / attack, 1) * np.exp(-t / decay)


def faded(samples, seconds=0.02):
    """Ends in silence, and so without a click."""
    return samples * np.minimum(np.arange(len(samples))[::-1] / (seconds * RATE), 1)


def normalised(samples):
    return samples / np.abs(samples).max()


def noise(seconds, low, high, seed=0):
    """Noise between two pitches, the same on every run."""
    white = np.random.RandomState(seed).standard_normal(round(seconds * RATE))
    pitches = np.fft.rfftfreq(len(white), 1 / RATE)
    band = pitches**2 / (pitches**2 + low**2) / (1 + (pitches / high) ** 4)
    return normalised(np.fft.irfft(np.fft.rfft(white) * band, len(white)))


def mix(*voices):
    """Each voice is (start, gain, samples)."""
    total = np.zeros(max(round(start * RATE) + len(samples) for start, _, samples in voices))
    for start, gain, samples in voices:
        total[round(start * RATE) :][: len(samples)] += gain * faded(samples)
    return total


def reverberated(samples, seconds, wet, seed=0):
    """As long as before: the tail wraps round to the start, as a loop needs. Pad anything else with silence."""
    room = noise(seconds, 300, 4500, seed) * struck(clock(seconds), seconds / 6, attack=0.02)
    room /= np.sqrt(np.sum(room**2))
    return samples + wet * np.fft.irfft(np.fft.rfft(samples) * np.fft.rfft(room, len(samples)), len(samples))


def ringing(hertz, seconds, partials, attack=0.002):
    """Something struck or plucked. Each partial is (multiple of the pitch, gain, decay)."""
    t = clock(seconds)
    heard = [partial for partial in partials if partial[0] * hertz < 12000]
    return sum(gain * np.sin(2 * np.pi * hertz * ratio * t) * struck(t, decay, attack) for ratio, gain, decay in heard)


def glide(start, end, seconds, decay):
    """A tone that slides from one pitch towards another as it dies away: drums fall, bubbles rise."""
    t = clock(seconds)
    return sine(end + (start - end) * np.exp(-t / decay)) * struck(t, decay)


def hiss(low, high, decay, attack=0.002, seed=0):
    return noise(6 * decay, low, high, seed) * struck(clock(6 * decay), decay, attack)


# The instruments take a pitch and the time for which the note is held.


def marimba(hertz, held):
    return ringing(hertz, held + 0.5, [(1, 1, 0.2), (4, 0.3, 0.04), (9.9, 0.06, 0.012)])


def steel_pan(hertz, held):
    partials = [(1, 0.8, 0.3), (2, 0.42, 0.24), (2.006, 0.16, 0.3), (3, 0.2, 0.13), (4.01, 0.1, 0.08)]
    return ringing(hertz, held + 0.8, partials, attack=0.007)


def bell(hertz, held):
    """Sounds an octave above its note."""
    return ringing(2 * hertz, held + 0.9, [(1, 0.3, 0.28), (2.76, 0.06, 0.08), (5.4, 0.02, 0.03)])


def string(hertz, held):
    """Plucked a fifth of the way along, and damped when the time is up."""
    partials = [(k, np.sin(k * np.pi / 5) / k**1.3, 0.4 / k**0.8) for k in range(1, 10)]
    return faded(ringing(hertz, held, partials), held / 2)


def bass(hertz, held):
    """Rich enough in overtones to be heard from a phone."""
    partials = [(1, 1, 0.5), (2, 0.55, 0.28), (3, 0.28, 0.16), (4, 0.14, 0.09)]
    return faded(ringing(hertz, held, partials, attack=0.008), 0.08)


def flute(hertz, held):
    t = clock(held + 0.08)
    pitches = hertz * (1 + 0.005 * np.sin(2 * np.pi * 5.2 * t) * np.minimum(t / 0.5, 1))
    tone = sine(pitches) + 0.22 * sine(2 * pitches) + 0.08 * sine(3 * pitches) + 0.05 * noise(held + 0.08, 1000, 3500)
    return 0.45 * faded(tone * struck(t, 2.5, attack=0.06), 0.14)
