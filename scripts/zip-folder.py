#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Zips a folder the same way every time: the folder's own name at the top of the
archive, every member in sorted order with the time SOURCE_DATE_EPOCH gives (the
commit's; at the earliest 1980, the first a zip can hold), folders 755 and files 644
(nothing in the release's zips runs from where it is unzipped), deflated at the best
level.

usage: zip-folder.py OUT.zip FOLDER
"""
import os
import sys
import time
import zipfile


def main(out, folder):
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    stamp = time.gmtime(epoch)[:6]
    top = os.path.basename(os.path.normpath(folder))
    members = []  # (name in the zip, path on disk)
    for directory, folders, files in os.walk(folder):
        folders.sort()
        inside = os.path.relpath(directory, folder)
        prefix = top if inside == "." else f"{top}/{inside.replace(os.sep, '/')}"
        members.append((prefix + "/", directory))
        members += [(f"{prefix}/{name}", os.path.join(directory, name)) for name in files]
    temporary = out + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name, path in sorted(members):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(temporary, out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
