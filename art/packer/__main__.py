"""scripts/assets [NAME...]: builds the named atlases, listings or folders of listings, or else everything."""

import sys

from . import atlas, catalogue, files, fonts, sound, tables
from .files import ArtError

# The table that a listing may hold, and what makes files of it.
BUILDERS = {
    "pictures": atlas.build_pictures,
    "fonts": fonts.build,
    "sounds": sound.build,
    "texts": tables.build_texts,
}


def answers_to(listing):
    folder, _, stem = listing.name.rpartition("/")
    return {listing.name, folder, stem, listing.data.get("atlas")}


def products(chosen, listings):
    """Builds the chosen listings, and yields tables of file name to contents."""
    for name in sorted({listing.data["atlas"] for listing in chosen if "atlas" in listing.data}):
        yield atlas.build(name, [listing for listing in listings if listing.data.get("atlas") == name])
    for listing in chosen:
        if "frames" in listing.data and "atlas" not in listing.data:
            atlas.preview(listing)
        yield from (builder(listing) for table, builder in BUILDERS.items() if table in listing.data)
    yield tables.build(listings)


def remove_all_but(built):
    for path in files.ASSETS.iterdir():
        if path.name not in built:
            print(f"removing {path.name}, which nothing makes any more")
            path.unlink()


def main(names):
    listings = [catalogue.listing(name) for name in catalogue.listing_names()]
    chosen = [listing for listing in listings if not names or answers_to(listing) & names]
    if unknown := names.difference(*map(answers_to, chosen)):
        raise ArtError(f"nothing is called {', '.join(sorted(unknown))}")

    built = set()
    for product in products(chosen, listings):
        for name, contents in product.items():
            files.write(files.ASSETS / name, contents)
            built.add(name)
    if not names:
        remove_all_but(built)


if __name__ == "__main__":
    try:
        main(set(sys.argv[1:]))
    except ArtError as error:
        sys.exit(f"error: {error}")
