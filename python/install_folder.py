"""Prints where, relative to the install prefix, the module goes so that this interpreter finds it.

Arguments: the prefix, the folder to use when the interpreter searches none under the prefix,
the data folder as the module finds it from its own folder, and the data folder relative to the
prefix. Each install scheme names its own prefix (its "data" path): the per-user scheme's is the
user base (~/.local), Debian's local scheme's is /usr/local, its system scheme's /usr. The
module goes to the platform folder of the scheme whose prefix this is and whose folder the
interpreter searches.
"""

import os
import site
import sys
import sysconfig


def searched_folders():
    folders = list(site.getsitepackages())
    if site.ENABLE_USER_SITE is not False:
        folders.append(site.getusersitepackages())
    return {os.path.realpath(folder) for folder in folders}


def scheme_folder(prefix):
    """The platform folder, relative to prefix, of the first scheme made for it; None if none."""
    prefix = os.path.realpath(prefix)
    searched = searched_folders()
    for scheme in sysconfig.get_scheme_names():
        if not scheme.startswith(("posix_", "deb_")):
            continue
        try:
            paths = sysconfig.get_paths(scheme)
        except KeyError:
            continue
        own_prefix = os.path.realpath(paths["data"])
        folder = os.path.realpath(paths["platlib"])
        if own_prefix == prefix and folder in searched:
            return os.path.relpath(folder, prefix)
    return None


def main(prefix, fallback, module_to_data, data_folder):
    folder = scheme_folder(prefix)
    if folder is not None:
        # The module finds its data by a path fixed when it was built; a folder at another
        # depth would lose it.
        from_module = os.path.relpath(os.path.join("/p", data_folder), os.path.join("/p", folder))
        if from_module != os.path.normpath(module_to_data):
            print(f"The module goes to {fallback}: it would not find its data from {folder}",
                  file=sys.stderr)
            folder = None
    print(folder if folder is not None else fallback, end="")


if __name__ == "__main__":
    main(*sys.argv[1:5])
