"""Reads the TOML files under art/ and spells their shorthand out into one table of options for each frame."""

import fnmatch
import functools
import itertools
import math
import re
import tomllib

from .files import ART, ArtError

EXPRESSION = re.compile(r"\{([^{}]+)\}")
FUNCTIONS = {"__builtins__": {}, **vars(math), "abs": abs, "min": min, "max": max, "round": round}


def listing_names():
    """Every TOML file, by its path under art/ without the suffix."""
    return sorted(str(path.relative_to(ART).with_suffix("")) for path in ART.rglob("*.toml"))


@functools.cache
def listing(name):
    return Listing(name)


def gathered(listings, table_of):
    """One table out of a table of each listing. A key may be repeated, but not with another value."""
    values, owners = {}, {}
    for owner in listings:
        for key, value in table_of(owner).items():
            if values.setdefault(key, value) != value:
                raise ArtError(f"{owners[key]}.toml and {owner.name}.toml disagree about '{key}'")
            owners[key] = owner.name
    return values


class Listing:
    """One TOML file."""

    def __init__(self, name):
        self.name = name
        self.path = ART / f"{name}.toml"
        try:
            self.data = tomllib.loads(self.path.read_text())
        except (OSError, tomllib.TOMLDecodeError) as error:
            raise ArtError(f"{name}.toml: {error}") from None
        self._known = {}  # what `like` can name so far, templates included

    @functools.cached_property
    def frames(self):
        """Frame name (without ".png") to options: the borrowed frames, then the file's own."""
        frames = {}
        for use in self.data.get("use", []):
            frames.update(self._borrowed(use))
        self._known.update(frames)
        return frames | self._expand_table("frames")

    @functools.cached_property
    def pictures(self):
        """The same for the pictures that are files of their own."""
        _ = self.frames  # a picture may be like one of them
        return self._expand_table("pictures")

    def _borrowed(self, use):
        source = listing(use["from"]).frames
        changes = {key: value for key, value in use.items() if key not in ("from", "frames")}
        for pattern in use.get("frames", ["*"]):
            names = fnmatch.filter(source, pattern)
            if not names:
                raise ArtError(f"{self.name}.toml: {use['from']} has no frame '{pattern}'")
            yield from ((name, merged(source[name], changes)) for name in names)

    def _expand_table(self, table):
        frames = {}
        for key, entry in self.data.get(table, {}).items():
            for name, options, variables in variants(key, {"svg": entry} if isinstance(entry, str) else entry):
                if name.startswith("_") and not variables:  # its expressions are for the frames that are like it
                    self._known[name] = self._resolve(options)
                    continue
                options = filled(self._resolve(filled(options, variables)), variables)
                for frame, variant in with_pressed(str(filled(name, variables)), options):
                    self._known[frame] = frames[frame] = variant
        return {name: options for name, options in frames.items() if not name.startswith("_")}

    def _resolve(self, options):
        """Makes options independent of this file: no `like`, and paths that start at art/."""
        options = dict(options)
        if "svg" in options:
            options["svg"] = str((self.path.parent / options["svg"]).resolve().relative_to(ART))
        if "layers" in options:
            options["layers"] = [self._resolve(layer) for layer in options["layers"]]
        if "like" in options:
            options = merged(self._find(options.pop("like")), options)
        return options

    def _find(self, reference):
        file, _, name = reference.rpartition(":")
        owner = listing(file) if file else self
        if owner is not self:
            _ = owner.pictures  # reads the whole file
        if name not in owner._known:
            raise ArtError(f"{self.name}.toml: no frame '{reference}' to be like")
        return owner._known[name]


def variants(name, entry):
    """The (name, options, variables) that one entry stands for, through `vary`, `count` and `each`."""
    entry = dict(entry)
    vary = entry.pop("vary", {})
    each = entry.pop("each", None) or [{}] * entry.pop("count", 0)
    for values in itertools.product(*vary.values()):
        variables = dict(zip(vary, values))
        if not each:
            yield name, entry, variables
        for i, changes in enumerate(each):
            step = {"n": i + 1, "count": len(each)}
            numbered = name if re.search(r"\{[^}]*\b[ni]\b", name) else name + "_{n}"
            yield numbered, merged(entry, changes) | step, variables | step | {"i": i, "t": i / len(each)}


def with_pressed(name, options):
    pressed = options.pop("pressed", False)
    yield name, options
    if pressed is True:
        pressed = name.removesuffix("_normal") + "_selected" if name.endswith("_normal") else name + "_on"
    if pressed:
        yield pressed, options | {"shrink": 0.94, "brightness": 0.8}


def filled(value, variables):
    """The value with every {expression} in its strings worked out. A lone expression keeps its type."""

    def evaluate(match):
        try:
            result = eval(match[1], FUNCTIONS | variables)  # the listings are source code, like this file
        except Exception as error:
            raise ArtError(f"{match[0]}: {error}") from None
        return round(result, 4) if isinstance(result, float) else result

    if isinstance(value, dict):
        return {filled(key, variables): filled(item, variables) for key, item in value.items()}
    if isinstance(value, list):
        return [filled(item, variables) for item in value]
    if not isinstance(value, str):
        return value
    if whole := EXPRESSION.fullmatch(value):
        return evaluate(whole)
    return EXPRESSION.sub(lambda match: str(evaluate(match)), value)


def merged(base, changes):
    """Tables merge key by key; anything else is replaced."""
    result = dict(base)
    for key, value in changes.items():
        both_tables = isinstance(value, dict) and isinstance(base.get(key), dict)
        result[key] = merged(base[key], value) if both_tables else value
    return result
