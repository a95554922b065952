#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Reads KWin's output as it is shown, in device pixels, through KWin's screenshot interface on the
# session bus, into a binary PPM (P6, 8 bits, a header of three lines, as harness.sh's snap writes).
# KWin writes the image into a pipe whose end goes with the call; it is read alongside, since
# KWin may fill the pipe before it answers.
# Usage: kwin_screenshot.py OUT.ppm
import os
import sys
import threading

from gi.repository import Gio, GLib

# QImage's formats that KWin gives, by their number: 32 bits a pixel, as B G R A in memory on a
# little-endian machine (RGB32, ARGB32, ARGB32 premultiplied: opaque pixels, so no division), or as
# R G B A (RGBX8888, RGBA8888, and premultiplied).
BGRA = {4, 5, 6}
RGBA = {16, 17, 18}


def main(out):
    reader, writer = os.pipe()
    chunks = []

    def read_all():
        with os.fdopen(reader, "rb") as f:
            while chunk := f.read(1 << 20):
                chunks.append(chunk)

    thread = threading.Thread(target=read_all)
    thread.start()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    fds = Gio.UnixFDList.new()
    fds.append(writer)
    os.close(writer)
    options = {"native-resolution": GLib.Variant("b", True),
               "include-cursor": GLib.Variant("b", False)}
    try:
        reply, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
            "CaptureActiveScreen", GLib.Variant("(a{sv}h)", (options, 0)),
            GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
    finally:
        # The list's copy of the pipe's end closed too: the read ends once KWin closes its own.
        for fd in fds.steal_fds():
            os.close(fd)
    thread.join()
    info = reply.unpack()[0]
    width, height, stride, image_format = (info["width"], info["height"], info["stride"],
                                           info["format"])
    data = b"".join(chunks)
    if len(data) < stride * height or image_format not in BGRA | RGBA:
        sys.exit(f"kwin_screenshot: {len(data)} bytes of format {image_format} for "
                 f"{width}x{height}, stride {stride}")
    rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    red, blue = (2, 0) if image_format in BGRA else (0, 2)
    pixels = bytearray(width * height * 3)
    pixels[0::3] = rows[red::4]
    pixels[1::3] = rows[1::4]
    pixels[2::3] = rows[blue::4]
    with open(out + ".part", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(pixels)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(sys.argv[1])
