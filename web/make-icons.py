#!/usr/bin/env python3
"""The page's app icons, drawn from the game's own sprites: the sports car on a stretch of road,
on the game's background colour. icon-192.png and icon-512.png have the road inside a rounded
square; icon-maskable-512.png fills the square edge to edge and keeps the car inside the middle
80 %, which every launcher's mask leaves visible.

    make-icons.py SPRITES-DIR OUT-DIR
"""
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SVG = "http://www.w3.org/2000/svg"
BACKGROUND = "#181c22"  # the game's own clear colour
ET.register_namespace("", SVG)


def sprite(path: Path, x: float, y: float, width: float, height: float) -> ET.Element:
    """The sprite's SVG as a nested picture filling the box (its aspect kept, centred)."""
    root = ET.parse(path).getroot()
    root.set("x", f"{x:g}")
    root.set("y", f"{y:g}")
    root.set("width", f"{width:g}")
    root.set("height", f"{height:g}")
    root.set("preserveAspectRatio", "xMidYMid meet")
    return root


def icon(sprites: Path, maskable: bool) -> ET.Element:
    size = 512.0
    picture = ET.Element(f"{{{SVG}}}svg", {"width": "512", "height": "512", "viewBox": "0 0 512 512"})
    if maskable:
        ET.SubElement(picture, f"{{{SVG}}}rect", {"width": "512", "height": "512", "fill": BACKGROUND})
        inset = size * 0.14
    else:
        ET.SubElement(picture, f"{{{SVG}}}rect",
                      {"x": "16", "y": "16", "width": "480", "height": "480", "rx": "96", "fill": BACKGROUND})
        inset = size * 0.09
    road_width = size * 0.42
    road = sprite(sprites / "road-ns.svg", (size - road_width) / 2, inset, road_width, size - 2 * inset)
    road.set("preserveAspectRatio", "none")
    picture.append(road)
    car_height = size - 2 * inset - size * 0.08
    picture.append(sprite(sprites / "car-sports.svg", 0, (size - car_height) / 2, size, car_height))
    return picture


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    sprites, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name, maskable, sizes in (("icon", False, (192, 512)), ("icon-maskable", True, (512,))):
        source = out / f"{name}.svg"
        ET.ElementTree(icon(sprites, maskable)).write(source, encoding="utf-8", xml_declaration=True)
        for px in sizes:
            subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", str(out / f"{name}-{px}.png"),
                            str(source)], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
