#!/usr/bin/env python3
"""The package check on the build's programs: a build folder's program, with its debug sections and
the build machine's paths, is refused; the stripped copy a package carries is not.

check_package_files_test.py SOURCE_DIR BINARY_DIR ORIGINAL STRIPPED [ORIGINAL STRIPPED...]
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_package_files as checker  # noqa: E402

BUILD_PATHS = sys.argv[1:3]
PAIRS = list(zip(sys.argv[3::2], sys.argv[4::2]))


def faults(path):
    data = open(path, "rb").read()
    pe = checker.PeFile(data)
    return pe, checker.shipping_faults(data, pe, BUILD_PATHS)


class ShippingFaults(unittest.TestCase):
    def test_a_build_folders_program_is_refused_and_its_stripped_copy_passes(self):
        self.assertTrue(PAIRS)
        for original, stripped in PAIRS:
            with self.subTest(program=original):
                pe, found = faults(original)
                self.assertTrue([fault for fault in found if fault.startswith("debug sections: ")], found)
                # Only the 64-bit build keeps debug information of its own, with the build's paths.
                if pe.machine == 0x8664:
                    self.assertTrue([fault for fault in found if fault.startswith("build-machine path ")], found)
            with self.subTest(program=stripped):
                self.assertEqual(faults(stripped)[1], [])

    def test_long_section_names_are_read_from_the_string_table(self):
        names = faults(PAIRS[0][0])[0].section_names
        self.assertIn(".debug_info", names)
        self.assertFalse([name for name in names if name.startswith("/")], names)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
