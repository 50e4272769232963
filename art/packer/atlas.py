"""Builds atlases and loose pictures, and a contact sheet of each to judge them by."""

from concurrent.futures import ProcessPoolExecutor

from PIL import Image, ImageDraw

from . import catalogue, files, packing, render
from .files import SCALE, ArtError

# Red, green and blue move by one level at most, and the pages shrink by a sixth. Alpha stays as it is.
ROUNDED_COLOURS = [3 * round(level / 3) for level in range(256)] * 3 + list(range(256))

SHEET_WIDTH = 1640
SHEET_GAP = 10
SHEET_CAPTION = 14


def build(name, listings):
    """The files of the atlas that these listings fill together."""
    scale = next((listing.data["scale"] for listing in listings if "scale" in listing.data), SCALE)
    frames = catalogue.gathered(listings, lambda listing: listing.frames)
    images = render_all(frames, scale)
    write_contact_sheet(name, images)

    cuts = {frame: cut_out(images[frame], options) for frame, options in frames.items()}

    page_images, places = pack_groups(frames, cuts)
    pages = [("png", files.png(page)) for page in page_images]
    for frame in frames:
        if frame not in places:
            places[frame] = (len(pages), 0, 0)
            page_images.append(images[frame])
            pages.append(("jpg", files.jpeg(images[frame])))
    textures = {f"{name}{f'-{i + 1}' if i else ''}.{kind}": data for i, (kind, data) in enumerate(pages)}

    entries = {}
    for frame, options in frames.items():
        entry = entries[f"{frame}.png"] = describe(images[frame], cuts[frame], places[frame])
        if options.get("scale", scale) != scale:
            entry["scale"] = float(options["scale"])
    print(f"{name}: {len(frames)} frames on", ", ".join(f"{page.width} x {page.height}" for page in page_images))
    metadata = {"scale": float(scale), "textures": list(textures)}
    return textures | {f"{name}.plist": files.plist({"metadata": metadata, "frames": entries})}


def pack_groups(frames, cuts):
    """The pages and each frame's place. The game decodes pages side by side, so big atlases come in groups."""
    groups = {}
    for frame, options in frames.items():
        if not options.get("jpeg"):
            groups.setdefault(options.get("page"), []).append(frame)

    page_images, places = [], {}
    for group in groups.values():
        pages, spots = packing.pack([cuts[frame][0] for frame in group])
        places |= {frame: (len(page_images) + page, x, y) for frame, (page, x, y) in zip(group, spots)}
        page_images += pages
    return page_images, places


def cut_out(image, options):
    """What is stored of a frame, and its left and top in the whole."""
    if options.get("jpeg"):
        return image, 0, 0
    if "source" not in options:  # a source rounds its colours as far as they bear
        image = image.point(ROUNDED_COLOURS)
    return packing.trimmed(image) if options.get("trim", True) else (image, 0, 0)


def describe(whole, cut, place):
    part, left, top = cut
    return {
        **dict(zip(("page", "x", "y"), place)),
        "width": part.width,
        "height": part.height,
        "left": left,
        "top": top,
        "sourceWidth": whole.width,
        "sourceHeight": whole.height,
    }


def build_pictures(listing):
    """The files of a listing's loose pictures."""
    images = render_all(listing.pictures, SCALE)
    write_contact_sheet(listing.name.replace("/", "-") + "-pictures", images)
    return {f"{name}.png": files.png(image) for name, image in images.items()}


def preview(listing):
    """Only the contact sheet, for frames that go into an atlas by way of other listings."""
    write_contact_sheet(listing.name.replace("/", "-"), render_all(listing.frames, listing.data.get("scale", SCALE)))


def render_all(frames, scale):
    with ProcessPoolExecutor() as pool:
        jobs = {name: pool.submit(render.frame, each, each.get("scale", scale)) for name, each in frames.items()}
    for name, job in jobs.items():
        if isinstance(job.exception(), ArtError):
            raise ArtError(f"{name}: {job.exception()}")
    return {name: job.result() for name, job in jobs.items()}


def write_contact_sheet(name, images):
    """Every frame, whole and captioned, on sea blue."""
    corners = {}
    x = y = bottom = SHEET_GAP
    for frame, image in images.items():
        width = max(image.width, 6 * len(frame))
        if x > SHEET_GAP and x + width > SHEET_WIDTH:
            x, y = SHEET_GAP, bottom
        corners[frame] = (x, y + SHEET_CAPTION)
        x += width + SHEET_GAP
        bottom = max(bottom, y + SHEET_CAPTION + image.height + SHEET_GAP)

    sheet = Image.new("RGBA", (SHEET_WIDTH, bottom), "#17506b")
    pen = ImageDraw.Draw(sheet)
    for frame, (x, y) in corners.items():
        image = images[frame]
        pen.text((x, y - SHEET_CAPTION + 2), frame, fill="white")
        pen.rectangle((x, y, x + image.width - 1, y + image.height - 1), fill="#2683a3")
        sheet.alpha_composite(image, (x, y))
    files.write(files.SHEETS / f"{name}.png", files.png(sheet, level=1))
