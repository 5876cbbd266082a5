#!/usr/bin/python3
"""Validates a CycloneDX 1.5 JSON document against the schema files beside this script (kept
gzip-compressed, byte for byte as published).

Usage: validate_bom.py DOCUMENT.json... Exit 0 when every document is valid; 1, with the first
error of each invalid one, otherwise.
Works with jsonschema 4.10 (Debian 12, RefResolver) and with later versions (referencing)."""
import gzip
import json
import pathlib
import sys

import jsonschema

here = pathlib.Path(__file__).resolve().parent
schemas = {p.name[:-3]: json.loads(gzip.decompress(p.read_bytes()).decode("utf-8"))
           for p in here.glob("*.schema.json.gz")}
main = schemas["bom-1.5.schema.json"]

try:
    from referencing import Registry, Resource
    registry = Registry().with_resources(
        [(n, Resource.from_contents(s)) for n, s in schemas.items()]
        + [(s["$id"], Resource.from_contents(s)) for s in schemas.values() if "$id" in s])
    validator = jsonschema.Draft7Validator(main, registry=registry)
except ImportError:
    store = dict(schemas)
    store.update({s["$id"]: s for s in schemas.values() if "$id" in s})
    resolver = jsonschema.RefResolver(base_uri=main.get("$id", ""), referrer=main, store=store)
    validator = jsonschema.Draft7Validator(main, resolver=resolver)

failed = False
for name in sys.argv[1:]:
    document = json.loads(pathlib.Path(name).read_text(encoding="utf-8"))
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
    if errors:
        e = errors[0]
        print("%s: invalid at %s: %s" % (name, "/".join(str(p) for p in e.absolute_path), e.message))
        failed = True
    else:
        print("%s: valid" % name)
sys.exit(1 if failed else 0)
