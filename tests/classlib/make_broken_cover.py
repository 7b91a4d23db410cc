"""Writes a JPEG whose header reads well but whose decoding fails: its one
component uses quantisation table 1, which the file never defines.

usage: make_broken_cover.py OUTPUT"""
import struct
import sys


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


# The standard luminance tables for DC and AC coefficients (ITU T.81, K.3).
DC_COUNTS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))
AC_COUNTS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
AC_VALUES = bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa")

jpeg = b"\xff\xd8"
jpeg += segment(0xDB, bytes([0x00]) + bytes([1] * 64))                    # table 0 only
jpeg += segment(0xC0, struct.pack(">BHHB", 8, 8, 8, 1) + bytes([1, 0x11, 1]))  # uses table 1
jpeg += segment(0xC4, bytes([0x00] + DC_COUNTS + DC_VALUES))
jpeg += segment(0xC4, bytes([0x10] + AC_COUNTS) + AC_VALUES)
jpeg += segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0]))
jpeg += b"\x00" * 16 + b"\xff\xd9"
with open(sys.argv[1], "wb") as out:
    out.write(jpeg)
