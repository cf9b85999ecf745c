"""Finds a window in sway's tree (swaymsg -t get_tree, on standard input).

  sway_tree.py APP_ID TITLE

Prints the first window with that app id and title as one line,
"X Y WIDTH HEIGHT FOCUSED": where its client area is on the screen and
how big the client made it (its xdg-shell geometry), FOCUSED 1 or 0.
Exits 1 when there is no such window.
"""

import json
import sys


def views(node):
    if node.get("app_id") is not None or node.get("window") is not None:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def main():
    app_id, title = sys.argv[1:3]
    for v in views(json.load(sys.stdin)):
        if v.get("app_id") == app_id and v.get("name") == title:
            rect, inner, geometry = v["rect"], v["window_rect"], v["geometry"]
            print(rect["x"] + inner["x"], rect["y"] + inner["y"],
                  geometry["width"], geometry["height"],
                  1 if v.get("focused") else 0)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
