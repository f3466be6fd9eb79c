"""An axis's status: its three registers, the flags they give and the panel's text."""

# The flags of k450_status.
SELECTABLE = 1
MOVING = 2
ORIGIN_RETURN = 4
CW_LIMIT = 8
CCW_LIMIT = 16
CW_SOFT_LIMIT = 32
CCW_SOFT_LIMIT = 64
DISCONNECTED = 128

_FLAG_NAMES = (
    ("selectable", SELECTABLE),
    ("moving", MOVING),
    ("origin_return", ORIGIN_RETURN),
    ("cw_limit", CW_LIMIT),
    ("ccw_limit", CCW_LIMIT),
    ("cw_soft_limit", CW_SOFT_LIMIT),
    ("ccw_soft_limit", CCW_SOFT_LIMIT),
    ("disconnected", DISCONNECTED),
)


class Status:
    """What an axis's status registers say, read at one moment.

    `text` is what the panel's status box shows for them ("Stop", "Moving", "The CW limit
    has been detected.", ...); empty where the panel keeps what it showed before.
    `sb1`, `sb2` and `sb3` are the registers as read.
    """

    __slots__ = ("flags", "sb1", "sb2", "sb3", "text")

    def __init__(self, flags, sb1, sb2, sb3, text):
        self.flags = flags
        self.sb1 = sb1
        self.sb2 = sb2
        self.sb3 = sb3
        self.text = text

    selectable = property(lambda self: bool(self.flags & SELECTABLE), doc="It can be selected.")
    moving = property(lambda self: bool(self.flags & MOVING), doc="It moves.")
    origin_return = property(
        lambda self: bool(self.flags & ORIGIN_RETURN), doc="It returns to its origin."
    )
    cw_limit = property(lambda self: bool(self.flags & CW_LIMIT), doc="On the CW limit sensor.")
    ccw_limit = property(
        lambda self: bool(self.flags & CCW_LIMIT), doc="On the CCW limit sensor."
    )
    cw_soft_limit = property(
        lambda self: bool(self.flags & CW_SOFT_LIMIT), doc="On the CW software limit."
    )
    ccw_soft_limit = property(
        lambda self: bool(self.flags & CCW_SOFT_LIMIT), doc="On the CCW software limit."
    )
    disconnected = property(
        lambda self: bool(self.flags & DISCONNECTED), doc="No stage is connected."
    )

    @property
    def limit(self):
        """On any limit sensor or software limit."""
        return bool(self.flags & (CW_LIMIT | CCW_LIMIT | CW_SOFT_LIMIT | CCW_SOFT_LIMIT))

    def __repr__(self):
        on = [name for name, flag in _FLAG_NAMES if self.flags & flag]
        return f"Status({self.text!r}, {' '.join(on) or 'no flags'})"
