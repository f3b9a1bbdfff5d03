#!/usr/bin/env python3
"""Fails when a module of engine/ or game/ includes a header of a module it does not link.

Every target exports the repository root as its include folder, so a header-only upward include would compile
and link; this check is what keeps the layers honest. The allowed set of a module is itself plus everything its
DEPS and PRIVATE_DEPS reach through the PUBLIC DEPS of the modules below (what the linker sees). engine/ and
game/ never include app/, tools/, tests/, bench/ or fuzz/; engine/ never includes game/.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
LAYERS = ("engine", "game")
OUTSIDE = ("app", "tools", "tests", "bench", "fuzz")

MODULE_CALL = re.compile(r"add_module\(\s*(\w+)\s+(\S+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_modules():
    """target -> (folder, public deps, private deps), from each layer's CMakeLists.txt."""
    modules = {}
    for layer in LAYERS:
        text = (ROOT / layer / "CMakeLists.txt").read_text(encoding="utf-8")
        text = re.sub(r"#[^\n]*", "", text)
        for target, folder, rest in MODULE_CALL.findall(text):
            words = rest.split()
            public, private, into = [], [], None
            for word in words:
                if word == "DEPS":
                    into = public
                elif word == "PRIVATE_DEPS":
                    into = private
                elif into is not None:
                    into.append(word)
            modules[target] = (f"{layer}/{folder}", public, private)
    return modules


def allowed_folders(modules, target):
    folder, public, private = modules[target]
    seen, todo = {target}, [d for d in public + private if d in modules]
    while todo:
        dep = todo.pop()
        if dep in seen:
            continue
        seen.add(dep)
        todo.extend(d for d in modules[dep][1] if d in modules)
    return {modules[t][0] for t in seen}


def module_of(path, folders):
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def main():
    modules = read_modules()
    if not modules:
        print("check_layering: no modules found under", ROOT)
        return 1
    by_folder = {v[0]: k for k, v in modules.items()}
    folders = sorted(by_folder, key=len, reverse=True)
    faults = []
    for layer in LAYERS:
        for source in sorted((ROOT / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp", ".inl") or not source.is_file():
                continue
            rel = source.relative_to(ROOT).as_posix()
            own = module_of(rel, folders)
            if own is None:
                continue
            allowed = allowed_folders(modules, by_folder[own])
            for line_no, header in _includes(source):
                top = header.split("/", 1)[0]
                if top in OUTSIDE or (layer == "engine" and top == "game"):
                    faults.append(f"{rel}:{line_no}: includes {header} from outside its layer")
                    continue
                target_folder = module_of(header, folders)
                if target_folder is not None and target_folder not in allowed:
                    faults.append(f"{rel}:{line_no}: {by_folder[own]} includes {header} "
                                  f"of {by_folder[target_folder]}, which it does not link")
    for fault in faults:
        print(fault)
    print(f"check_layering: {len(modules)} modules, {len(faults)} includes against the layering")
    return 1 if faults else 0


def _includes(source):
    text = source.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, match.group(1)


if __name__ == "__main__":
    sys.exit(main())
