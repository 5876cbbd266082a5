"""Reading a Windows Installer package's tables with msitools' msiinfo."""

import subprocess

# Custom action type bits: run from the install script (deferred), and only on a rollback.
IN_SCRIPT = 0x400
ROLLBACK = 0x100


def table(package, name):
    """The rows of one table of the package, as lists of texts."""
    lines = subprocess.run(["msiinfo", "export", package, name], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return [line.split("\t") for line in lines[3:] if line]  # after the three header lines
