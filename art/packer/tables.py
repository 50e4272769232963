"""The property lists that are plain tables: resource names, positions and texts."""

from . import files
from .catalogue import gathered


def build(listings):
    """The resource mapping and the positions, merged from every listing."""
    names = {}
    for listing in listings:
        shipped = [*(listing.frames if "atlas" in listing.data else []), *listing.pictures]
        names.update({name: f"{name}.png" for name in shipped})
        names.update({key: f"{key}.ogg" for key in listing.data.get("sounds", {})})
    names.update(gathered(listings, lambda listing: listing.data.get("mapping", {})))
    points = gathered(listings, lambda listing: listing.data.get("positions", {}))
    positions = {key: f"{x:g},{y:g}" for key, (x, y) in points.items()}
    return {"ResourcesMapping.plist": files.plist(names), "gameitemposition.plist": files.plist(positions)}


def build_texts(listing):
    return {f"{name}.plist": files.plist(texts) for name, texts in listing.data["texts"].items()}
