#!/usr/bin/env python3
"""Makes the package's Rollback* custom actions rollback actions.

mark_rollback_actions.py PACKAGE.msi

wixl builds no rollback custom actions: the source declares them deferred, and this adds the
rollback flag to the type of every deferred action whose name starts with "Rollback" (msiinfo
reads the table, msibuild writes it). Fails when there is none or one is not deferred.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from msi_tables import IN_SCRIPT, ROLLBACK, table  # noqa: E402


def main():
    package = sys.argv[1]
    rollback = [(name, kind) for name, kind in ((row[0], int(row[1])) for row in table(package, "CustomAction"))
                if name.startswith("Rollback")]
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
