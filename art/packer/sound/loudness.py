"""Loudness as ears hear it (ITU-R BS.1770: K-weighting, 400 ms blocks, gating), the true peak, and what a
phone's small speaker leaves of a sound. Loudness is in LUFS, peaks in dBTP; a sound is one column to a channel."""

import numpy as np

BLOCK = 0.4  # seconds
OVERLAP = 0.75
ABSOLUTE_GATE = -70
RELATIVE_GATE = -10
OVERSAMPLING = 4
PHONE_CUTOFF = 700  # hertz, where a phone's speaker gives up


def filtered(samples, sections, rate):
    """Second-order sections (b, a) one after another, applied in the frequency domain. The padding takes the
    filters' ringing, which has died away long before a second."""
    length = len(samples) + rate
    z = np.exp(-2j * np.pi * np.fft.rfftfreq(length))
    response = np.prod([np.polyval(b[::-1], z) / np.polyval(a[::-1], z) for b, a in sections], axis=0)
    spectrum = np.fft.rfft(samples, length, axis=0)
    if samples.ndim > 1:
        response = response[:, None]
    return np.fft.irfft(spectrum * response, length, axis=0)[: len(samples)]


def shelf_and_high_pass(rate):
    """BS.1770's K-weighting, worked out for any rate."""
    k = np.tan(np.pi * 1681.974450955533 / rate)
    gain, q = 10 ** (3.999843853973347 / 20), 0.7071752369554196
    vh, vb = gain, gain**0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = (
        [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
        [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0],
    )
    k = np.tan(np.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high_pass = ([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return [shelf, high_pass]


def butterworth_high_pass(hertz, rate, order=4):
    """As second-order sections."""
    k = np.tan(np.pi * hertz / rate)
    sections = []
    for i in range(order // 2):
        q = 1 / (2 * np.cos(np.pi * (2 * i + 1) / (2 * order)))
        a0 = 1 + k / q + k * k
        sections.append(([1 / a0, -2 / a0, 1 / a0], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]))
    return sections


def block_powers(samples, rate):
    """The mean square of each 400 ms block, summed over the channels; a sound shorter than a block is one."""
    weighted = filtered(samples, shelf_and_high_pass(rate), rate).reshape(len(samples), -1)
    length, hop = round(BLOCK * rate), round(BLOCK * (1 - OVERLAP) * rate)
    weighted = np.pad(weighted, ((0, max(0, length - len(weighted))), (0, 0)))
    sums = np.concatenate([np.zeros((1, weighted.shape[1])), np.cumsum(weighted**2, axis=0)])
    starts = np.arange(0, len(weighted) - length + 1, hop)
    return ((sums[starts + length] - sums[starts]) / length).sum(axis=1)


def lufs(power):
    return -0.691 + 10 * np.log10(np.maximum(power, 1e-20))


def integrated(samples, rate):
    powers = block_powers(samples, rate)
    powers = powers[lufs(powers) > ABSOLUTE_GATE]
    if len(powers) == 0:
        return -np.inf
    return float(lufs(np.mean(powers[lufs(powers) > lufs(np.mean(powers)) + RELATIVE_GATE])))


def loudest_moment(samples, rate):
    """The loudest 400 ms: the measure of a short sound, which the gated mean would spread over its silences."""
    return float(lufs(block_powers(samples, rate).max()))


def oversampled(samples):
    """Four points to a sample, found in the frequency domain: the peaks between the samples, as a DAC draws them."""
    columns = samples.reshape(len(samples), -1)
    padded = np.pad(columns, ((64, 64), (0, 0)))
    finer = np.fft.irfft(np.fft.rfft(padded, axis=0), OVERSAMPLING * len(padded), axis=0) * OVERSAMPLING
    return finer[OVERSAMPLING * 64 : OVERSAMPLING * (64 + len(columns))]


def true_peak(samples):
    """In dBTP."""
    return float(20 * np.log10(max(np.abs(oversampled(samples)).max(), np.abs(samples).max(), 1e-10)))


def limited(samples, ceiling, rate, reach=0.005):
    """Holds the true peak under the ceiling (dBTP) by lowering the gain for the few moments that pass it. The gain
    falls over `reach` seconds before such a peak and rises as smoothly after it: the attack of a short sound is
    softened, and nothing else is touched."""
    highest = np.abs(oversampled(samples)).reshape(len(samples), -1).max(axis=1)
    needed = np.minimum(1, 10 ** (ceiling / 20) / np.maximum(highest, 1e-10))
    if needed.min() == 1:
        return samples
    # The least gain within reach of each sample, then a smooth mean of that over the same reach: never more than
    # any sample within reach needs.
    width = 2 * round(reach * rate) + 1
    held = np.pad(needed, width // 2, constant_values=1)
    span = 1
    while 2 * span <= width:
        held[:-span] = np.minimum(held[:-span], held[span:])
        span *= 2
    held = np.minimum(held[: len(held) - width + 1], held[width - span :][: len(held) - width + 1])
    window = np.hanning(width + 2)[1:-1]
    gain = np.convolve(np.pad(held, width // 2, mode="edge"), window / window.sum(), mode="valid")
    return samples * (gain if samples.ndim == 1 else gain[:, None])


def on_a_phone(samples, rate):
    """What a phone's speaker leaves: next to nothing under 500 hertz."""
    return filtered(samples, butterworth_high_pass(PHONE_CUTOFF, rate), rate)
