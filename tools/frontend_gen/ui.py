"""Builders for the menu's UI objects in scene-file form."""
from frontend_gen.icons import sprite

WHITE = [1, 1, 1, 1]
INK = [0.06, 0.08, 0.14, 1]
NAVY = [0.07, 0.11, 0.2, 1]
CARD = [0.12, 0.18, 0.31, 0.94]
GOLD = [1.0, 0.78, 0.12, 1]
GREEN = [0.22, 0.74, 0.38, 1]
RED = [0.88, 0.24, 0.22, 1]
GREY = [0.36, 0.4, 0.48, 1]
SHADOW = [0, 0, 0, 0.35]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def full(inset=0):
    return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
            "anchored_position": [0, 0], "size_delta": [-2 * inset, -2 * inset]}


def image(colour, icon=None, radius=0, raycast=True, **extra):
    c = {"type": "Image", "colour": list(colour)}
    if icon:
        c["sprite"] = sprite(icon)
    if radius:
        c["corner_radius"] = radius
    if not raycast:
        c["raycast_target"] = False
    c.update(extra)
    return c


def text(value, size, colour=WHITE, bold=True, align="middle_center"):
    return {"type": "Text", "text": value, "font_size": size, "colour": list(colour),
            "bold": bold, "alignment": align, "raycast_target": False}


def obj(id_, components=(), children=(), name=None, active=True):
    o = {"id": id_, "name": name or id_, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(id_, value, pos, size, font, colour=WHITE, anchor=(0.5, 0.5), align="middle_center",
          bold=True, name=None):
    return obj(id_, [rect(pos, size, anchor), text(value, font, colour, bold, align)], name=name)


def icon(id_, name, pos, size, colour=WHITE, anchor=(0.5, 0.5), active=True):
    return obj(id_, [rect(pos, (size, size), anchor), image(colour, name, raycast=False)],
               active=active)


def call(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def show(panel):
    return call(panel, "ActivateObject", "activate")


def hide(panel):
    return call(panel, "ActivateObject", "deactivate")


def switchable(panel_id):
    """Lets buttons show and hide the panel by name."""
    return {"type": "ActivateObject", "target": panel_id}


def button(id_, caption, pos, size, colour, on_click, anchor=(0.5, 0.5), radius=None,
           font=None, caption_colour=INK, name=None, cancel=False, default_focus=False,
           interactable=True, children=(), icon_name=None, active=True, disabled=None):
    """A big rounded button with a drop shadow and a bold caption."""
    w, h = size
    radius = min(w, h) * 0.3 if radius is None else radius
    b = {"type": "Button", "on_click": list(on_click),
         "hovered_colour": [1.08, 1.08, 1.08, 1], "pressed_colour": [0.8, 0.8, 0.8, 1]}
    if cancel:
        b["cancel"] = True
    if default_focus:
        b["default_focus"] = True
    if not interactable:
        b["interactable"] = False
    if disabled:
        b["disabled_colour"] = list(disabled)
    kids = []
    if caption:
        kids.append(label(id_ + "_caption", caption, (0, 0), (w - 16, h), font or int(h * 0.42),
                          caption_colour, name="Caption"))
    if icon_name:
        kids.append(icon(id_ + "_icon", icon_name, (0, 0), int(h * 0.56), caption_colour))
    kids += list(children)
    shadow = obj(id_ + "_shadow", [rect((pos[0], pos[1] - 6), size, anchor),
                                   image(SHADOW, radius=radius, raycast=False)],
                 name=(name or id_) + "Shadow", active=active)
    main = obj(id_, [rect(pos, size, anchor), image(colour, radius=radius), b], kids,
               name=name, active=active)
    return [shadow, main]


def pill(id_, pos, size, anchor, icon_name, icon_colour, value_id, value, value_name):
    """A rounded counter: an icon and a bold number (the coin balance)."""
    w, h = size
    return obj(id_, [rect(pos, size, anchor), image([0, 0, 0, 0.45], radius=h / 2, raycast=False)],
               [obj(id_ + "_icon", [rect((h * 0.55, 0), (h * 0.72, h * 0.72), (0, 0.5)),
                                    image(icon_colour, icon_name, raycast=False)]),
                label(value_id, value, (h * 0.5, 0), (w - h * 1.3, h), int(h * 0.58), WHITE,
                      name=value_name)])


def screen_title(id_, value, colour=WHITE):
    return label(id_, value, (0, -58), (900, 70), 46, colour, anchor=(0.5, 1))


def back_button(id_, name, on_click):
    return button(id_, None, (78, -58), (96, 72), [1, 1, 1, 0.92], on_click, anchor=(0, 1),
                  radius=26, name=name, cancel=True, icon_name="back")


def canvas(sort_order=0):
    return {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": sort_order}
