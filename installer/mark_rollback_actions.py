#!/usr/bin/env python3
"""Makes the package's Rollback* custom actions rollback actions.

mark_rollback_actions.py PACKAGE.msi

wixl builds no rollback custom actions: the source declares them deferred, and this adds the
rollback flag to the type of every deferred action whose name starts with "Rollback" (msiinfo
reads the table, msibuild writes it). Fails when there is none or one is not deferred.
"""

import subprocess
import sys

IN_SCRIPT = 0x400
ROLLBACK = 0x100


def custom_actions(package):
    """(name, type) of each custom action of the package."""
    table = subprocess.run(["msiinfo", "export", package, "CustomAction"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    # Three header lines: column names, column types, table name and key.
    return [(fields[0], int(fields[1])) for fields in (line.split("\t") for line in table[3:]) if fields[0]]


def main():
    package = sys.argv[1]
    rollback = [(name, kind) for name, kind in custom_actions(package) if name.startswith("Rollback")]
    if not rollback:
        sys.exit("%s: no Rollback* custom action" % package)
    queries = []
    for name, kind in rollback:
        if not kind & IN_SCRIPT:
            sys.exit("%s: %s is not deferred" % (package, name))
        queries.append("UPDATE CustomAction SET Type = %d WHERE Action = '%s'" % (kind | ROLLBACK, name))
    for query in queries:
        subprocess.run(["msibuild", package, "-q", query], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
