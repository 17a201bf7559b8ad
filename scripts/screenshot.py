#!/usr/bin/env python3
"""Usage: DISPLAY=:N python3 scripts/screenshot.py OUT.png

Writes what the X display's screen shows as a PNG, for checks with real
clicks under Xvfb. It reads the root window's pixels as they are, in one
request per strip, through libxcb (which Qt needs anyway), so nothing else
has to be installed.

Why not `xwd -root`: xwd rebuilds the screen window by window whenever a
window's colormap is not the installed one, and Qt gives each of its windows
a colormap of its own. A window lying wholly inside another such window (a
dialog opened over its parent dialog, a message box over a dialog) then comes
out BLACK in xwd's picture, although the screen shows it painted (`xwd -id`
on that window shows it too). This script has no such step.
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("rem", ctypes.c_int), ("index", ctypes.c_int)]


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


def grab():
    xcb = ctypes.CDLL(ctypes.util.find_library("xcb") or "libxcb.so.1")
    libc = ctypes.CDLL(ctypes.util.find_library("c"))
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_setup.restype = ctypes.c_void_p
    xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
    xcb.xcb_setup_roots_iterator.restype = ScreenIterator
    xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_image.restype = Cookie
    xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16,
                                  ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
    xcb.xcb_get_image_reply.restype = ctypes.c_void_p
    xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
    xcb.xcb_get_image_data.restype = ctypes.c_void_p
    xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_image_data_length.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    libc.free.argtypes = [ctypes.c_void_p]

    conn = xcb.xcb_connect(None, None)
    if xcb.xcb_connection_has_error(conn):
        sys.exit("screenshot.py: cannot open the display named by DISPLAY")
    screen = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(conn)).data
    # xcb_screen_t: root, then after 16 more bytes of ids and masks its size.
    root, = struct.unpack_from("=I", ctypes.string_at(screen, 4))
    width, height = struct.unpack_from("=HH", ctypes.string_at(screen + 20, 4))
    depth, = struct.unpack_from("=B", ctypes.string_at(screen + 38, 1))
    if depth != 24:
        sys.exit("screenshot.py: the screen has depth %d; only 24 is read" % depth)
    rows = []
    strip = 64
    for top in range(0, height, strip):
        h = min(strip, height - top)
        reply = xcb.xcb_get_image_reply(conn, xcb.xcb_get_image(conn, 2, root, 0, top, width, h, 0xFFFFFFFF),
                                        None)
        if not reply:
            sys.exit("screenshot.py: the display refused to give its pixels")
        n = xcb.xcb_get_image_data_length(reply)
        data = ctypes.string_at(xcb.xcb_get_image_data(reply), n)
        libc.free(reply)
        if n != width * h * 4:
            sys.exit("screenshot.py: unexpected pixel format (%d bytes for %dx%d)" % (n, width, h))
        for y in range(h):
            line = data[y * width * 4:(y + 1) * width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(b"\x00" + bytes(rgb))
    xcb.xcb_disconnect(conn)
    return width, height, b"".join(rows)


def write_png(path, width, height, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_png(sys.argv[1], *grab())
