"""Writes a web page's script from forms/web/loader.js, the module that
Emscripten linked and the runtime it wrote for that module (forms_web_page in
forms/web/CMakeLists.txt runs it after every link).

usage: pack.py LOADER RUNTIME.js MODULE.wasm DESCRIPTION OUT.js

The module goes into a JavaScript string of one character a byte: the byte's
own character, and an escape for the four that a string cannot hold as they
are (LF, CR, '"' and '\\'). Gzip then takes it to within 2 % of the module's
own gzip size, where base64 costs a third more; the characters from 128 to
255 are two bytes each in UTF-8, so the file starts with a byte order mark,
which makes every browser read it as UTF-8 whatever a server says.
"""

import json
import pathlib
import re
import sys

ESCAPES = {0x0A: "\\n", 0x0D: "\\r", 0x22: '\\"', 0x5C: "\\\\"}


def fail(message):
    sys.exit(f"pack.py: {message}")


def main():
    if len(sys.argv) != 6:
        fail(__doc__.split("\n\n")[1])
    loader, runtime, module, description, out = sys.argv[1:]
    template = pathlib.Path(loader).read_text(encoding="utf-8")
    code = pathlib.Path(runtime).read_text(encoding="utf-8")
    data = pathlib.Path(module).read_bytes()
    # The loader's WebAssembly stands in for the one call the minimal runtime makes.
    calls = re.findall(r"\bWebAssembly\.\w+", code)
    if calls != ["WebAssembly.instantiate"]:
        fail(f"{runtime} uses {calls or 'no WebAssembly call'}, where {loader} stands in for "
             "WebAssembly.instantiate alone: is it Emscripten's MINIMAL_RUNTIME?")
    if not re.search(r"^var Module\s*=\s*Module;", code):
        fail(f"{runtime} does not begin with 'var Module=Module;', which keeps {loader}'s Module")
    text = "".join(ESCAPES.get(b) or chr(b) for b in data)
    # The loader's comments are for its reader, not for every visitor's download.
    template = "\n".join(line.strip() for line in template.splitlines() if line.strip() and not line.strip().startswith("//"))
    for field in ("@MODULE@", "@RUNTIME@", "@DESCRIPTION@"):
        if template.count(field) != 1:
            fail(f"{loader} must hold {field} once")
    # The runtime and the module last: neither is searched for the fields.
    page = template.replace("@DESCRIPTION@", json.dumps(description, ensure_ascii=False)[1:-1])
    head, tail = page.split("@MODULE@")
    before, after = tail.split("@RUNTIME@")
    script = "\ufeff" + head + text + before + code.strip() + after
    pathlib.Path(out).write_text(script, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
