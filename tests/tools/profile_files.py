"""Reads a player's save folder from the outside, as a check of the files themselves: the user
defaults and the two enciphered value maps whose keys they hold."""

import os
import plistlib
import struct

DEFAULTS = "UserDefaults.plist"
SETTINGS = "kzchar-user.evm"
INVENTORY = "kzchar-inv.evm"
PENDING = ".pending"  # the token of a save that waits to be put in place
PREVIOUS = ".previous"  # the previous good copy of the user defaults
DELTA = 0x9E3779B9
MASK = 0xFFFFFFFF
HASH_MULTIPLIER = 65599


def name_hash(text):
    """The game's 32-bit name hash, over signed bytes from the last to the first."""
    value = 0
    for byte in reversed(text.encode("utf-8")):
        signed = byte | 0xFFFFFF00 if byte & 0x80 else byte
        value = (signed + HASH_MULTIPLIER * value) & MASK
    return value


def decipher(data, key_text):
    """The plaintext of an enciphered map, or None when the key does not fit its length word."""
    count = (len(data) + 3) // 4
    if count < 2:
        return None
    words = list(struct.unpack(f"<{count}I", data.ljust(count * 4, b"\0")))
    key = struct.unpack("<4I", key_text.encode()[:16].ljust(16, b"\0"))
    rounds = 6 + 52 // count
    total = (rounds * DELTA) & MASK
    y = words[0]
    for _ in range(rounds):
        e = (total >> 2) & 3
        for p in range(count - 1, -1, -1):
            z = words[p - 1] if p > 0 else words[count - 1]
            mix = ((((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((total ^ y) + (key[(p & 3) ^ e] ^ z))) & MASK
            words[p] = y = (words[p] - mix) & MASK
        total = (total - DELTA) & MASK
    length = words[-1]
    capacity = (count - 1) * 4
    if length > capacity or length + 3 < capacity:
        return None
    return struct.pack(f"<{count}I", *words)[:length]


def read_defaults(path):
    """A user-defaults file as a dict; None when it is missing or no property list."""
    try:
        with open(path, "rb") as file:
            return plistlib.load(file)
    except (OSError, plistlib.InvalidFileException, ValueError):
        return None


def read_map(folder, name, stores, fallbacks):
    """The map of one enciphered file, or None when no token opens it. It is opened by the token of
    the first store; with `fallbacks` as the game opens it: then by the token that a save in progress
    left waiting, and then by those two of the further stores (the previous good user defaults)."""
    with open(os.path.join(folder, name), "rb") as file:
        data = file.read()
    keys = (name, name + PENDING) if fallbacks else (name,)
    for store in stores if fallbacks else stores[:1]:
        for key in keys:
            token = store.get(str(name_hash(key)), "")
            plaintext = decipher(data, str(name_hash(token))) if token else None
            if plaintext is not None:
                return plistlib.loads(plaintext.rstrip(b"\0"))
    return None


def read_profile(folder, fallbacks=False):
    """The user defaults (None when unreadable) and both maps of a save folder."""
    defaults = read_defaults(os.path.join(folder, DEFAULTS))
    stores = [defaults or {}, read_defaults(os.path.join(folder, DEFAULTS + PREVIOUS)) or {}]
    return (defaults, read_map(folder, SETTINGS, stores, fallbacks),
            read_map(folder, INVENTORY, stores, fallbacks))
