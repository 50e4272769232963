"""An SVG file as a self-contained document whose named elements can be changed before it is rendered."""

import io
import re
import subprocess
import xml.etree.ElementTree as ET

from PIL import Image

from .files import ArtError

SVG = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
ET.register_namespace("", SVG.strip("{}"))

URL = re.compile(r"url\(([^#)]*)#([^)]+)\)")


class Document:
    """Whatever the file borrows from other files is copied in, with "part" of parts.svg renamed "parts.part"."""

    def __init__(self, path):
        self.path = path
        self._borrowed = {}
        self.root = self._read(path, prefix="")
        if self._borrowed:
            ET.SubElement(self.root, SVG + "defs").extend(self._borrowed.values())

    @property
    def size(self):
        """Width and height in design units."""
        if "viewBox" not in self.root.attrib:
            raise ArtError(f"{self.path} has no viewBox")
        return tuple(float(number) for number in self.root.get("viewBox").replace(",", " ").split()[2:])

    def find(self, name):
        element = self.root.find(f".//*[@id='{name}']")
        if element is None:
            raise ArtError(f"{self.path} has no element '{name}'")
        return element

    def set(self, name, attribute, value):
        """Sets an attribute, and drops the inline style that would overrule it."""
        element = self.find(name)
        element.set(attribute, str(value))
        if "style" in element.attrib:
            rules = element.get("style").split(";")
            element.set("style", ";".join(rule for rule in rules if rule.split(":")[0].strip() != attribute))

    def transform(self, name, transform):
        """Applies a transform on top of the element's own."""
        element = self.find(name)
        element.set("transform", f"{transform} {element.get('transform', '')}".strip())

    def recolour(self, colours):
        """Swaps every "#rrggbb" that is a key of the table for its value."""
        colours = {old.lower(): new for old, new in colours.items()}

        def swap(text):
            return re.sub(r"#[0-9a-fA-F]{3,8}\b", lambda match: colours.get(match[0].lower(), match[0]), text)

        for element in self.root.iter():
            element.attrib.update({name: swap(value) for name, value in element.items()})
            if element.tag == SVG + "style":
                element.text = swap(element.text or "")

    def edit(self, options):
        """Makes the changes that a frame's options ask for."""
        if "view" in options:
            self.root.set("viewBox", " ".join(map(str, options["view"])))
        for name in options.get("hide", []):
            self.set(name, "display", "none")
        for name in options.get("show", []):
            self.set(name, "display", "inline")
        for name, transform in options.get("transform", {}).items():
            self.transform(name, transform)
        for name, text in options.get("text", {}).items():
            self.find(name).text = str(text)
        for name, attributes in options.get("set", {}).items():
            for attribute, value in attributes.items():
                self.set(name, attribute, value)
        if "colours" in options:
            self.recolour(options["colours"])
        return self

    def source(self):
        return ET.tostring(self.root)

    def render(self, scale):
        """The viewBox as an RGBA image of `scale` pixels to the unit."""
        width, height = pixels(self.size, scale)
        self.root.attrib.update(width=str(width), height=str(height), preserveAspectRatio="none")
        result = subprocess.run(["rsvg-convert"], input=self.source(), capture_output=True, check=False)
        if result.returncode:
            raise ArtError(f"{self.path}: {result.stderr.decode().strip()}")
        return Image.open(io.BytesIO(result.stdout)).convert("RGBA")

    def _read(self, path, prefix):
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as error:
            raise ArtError(f"{path}: {error}") from None

        def local(file, name):
            return "#" + (self._borrow((path.parent / file).resolve()) if file else prefix) + name

        def relink(text):
            return URL.sub(lambda match: f"url({local(match[1], match[2])})", text)

        for element in root.iter():
            if XLINK_HREF in element.attrib:
                element.set("href", element.attrib.pop(XLINK_HREF))
            for name, value in element.items():
                if name == "id":
                    element.set(name, prefix + value)
                elif name == "href" and "#" in value:
                    element.set(name, local(*value.split("#", 1)))
                else:
                    element.set(name, relink(value))
            if element.tag == SVG + "style":
                element.text = relink(element.text or "")
        return root

    def _borrow(self, path):
        """Copies another file in, once, and answers the prefix of its names."""
        prefix = path.stem + "."
        if path not in self._borrowed:
            if any(other.stem == path.stem for other in self._borrowed):
                raise ArtError(f"{self.path} borrows from two files called {path.name}")
            group = self._borrowed[path] = ET.Element(SVG + "g")
            group.extend(self._read(path, prefix))
        return prefix


def pixels(size, scale):
    return tuple(max(1, round(length * scale)) for length in size)
