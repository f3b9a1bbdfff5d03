#!/usr/bin/env python3
"""Assembles the web site: the page, its code, the service worker and manifest, and every packaged resource
and bundle as a file named by its content's hash (files.json maps the game's paths to those names). The page
starts the game with the interface and the first pack; the music and the other bundles (the packs, in gallery
order, then the emoji face) are marked "later": the page fetches them once the game's first screen is up."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys


def digest(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


def precompress(folder):
    """Writes NAME.gz beside every file that gzip makes noticeably smaller (the server sends it to browsers
    that take gzip, as it is: no compression per request). The bundles shrink to a fifth, the code to a third;
    the pictures already compressed are left alone. Returns the bytes as served."""
    served = 0
    for base, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith('.gz'):
                continue
            path = os.path.join(base, name)
            with open(path, 'rb') as f:
                raw = f.read()
            packed = gzip.compress(raw, 9, mtime=0)
            if len(packed) < len(raw) * 0.95:
                with open(path + '.gz', 'wb') as f:
                    f.write(packed)
                served += len(packed)
            else:
                served += len(raw)
    return served


def later_order(catalogue):
    """The packaged bundles a first visit does not wait for, by the order they are fetched in (the gallery's),
    and the first pack, which it does wait for: the tutorial and the gallery's first rows play it."""
    with open(catalogue) as f:
        packs = [p['packUID'] for p in json.load(f)['PacksList'] if p and p.get('packUID')]
    return packs[:1], packs[1:]


def music_path(index):
    """The music's path in the page ("content/audio/<file>") from the clips' index, or None without one."""
    try:
        with open(index) as f:
            name = json.load(f).get('music')
    except (OSError, ValueError):
        return None
    return 'content/audio/' + name if isinstance(name, str) and '/' not in name else None


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--page', required=True, help='folder with vantora.html, vantora.js, vantora.wasm')
    p.add_argument('--content', required=True, help="a desktop build's app folder (Resources/, PackagedAssets/)")
    p.add_argument('--web', required=True, help='content/web')
    p.add_argument('--icon', required=True)
    p.add_argument('--svg-renderer', required=True)
    p.add_argument('--catalogue', required=True, help='content/catalogue/catalogue.json (the packs in gallery order)')
    p.add_argument('--out', required=True)
    p.add_argument('--threaded-page', help='the threaded build\'s folder (vantora.js, .wasm, .worker.js): offered '
                   'to pages that are cross-origin isolated')
    a = p.parse_args()

    for folder in ('Resources', 'PackagedAssets'):
        if not os.path.isdir(os.path.join(a.content, folder)):
            sys.exit('make_site: no %s in %s (build the desktop content first)' % (folder, a.content))

    files_dir = os.path.join(a.out, 'files')
    shutil.rmtree(a.out, ignore_errors=True)
    os.makedirs(files_dir)

    listed = []
    # The sound clips sit in the desktop build tree's content/audio, one folder above its app folder.
    sources = [('Resources', os.path.join(a.content, 'Resources')),
               ('PackagedAssets', os.path.join(a.content, 'PackagedAssets')),
               ('content/audio', os.path.join(a.content, '..', 'content', 'audio'))]
    for folder, root in sources:
        if not os.path.isdir(root):
            print('make_site: no %s; the page goes without it' % root)
            continue
        for base, dirs, names in os.walk(root):
            dirs.sort()
            for name in sorted(names):
                src = os.path.join(base, name)
                rel = folder + '/' + os.path.relpath(src, root).replace(os.sep, '/')
                hashed = '%s-%s' % (digest(src)[:16], name)
                shutil.copyfile(src, os.path.join(files_dir, hashed))
                listed.append({'path': rel, 'url': 'files/' + hashed, 'size': os.path.getsize(src)})

    shutil.copyfile(os.path.join(a.page, 'vantora.html'), os.path.join(a.out, 'index.html'))
    for name in ('vantora.js', 'vantora.wasm'):
        shutil.copyfile(os.path.join(a.page, name), os.path.join(a.out, name))
    # The threaded build under threads/, where its code finds its wasm and worker script by itself; the page
    # (shell.html) loads it when marked and cross-origin isolated.
    threaded = []
    if a.threaded_page:
        os.makedirs(os.path.join(a.out, 'threads'))
        for name in ('vantora.js', 'vantora.wasm', 'vantora.worker.js'):
            shutil.copyfile(os.path.join(a.threaded_page, name), os.path.join(a.out, 'threads', name))
            threaded.append('threads/' + name)
        index = os.path.join(a.out, 'index.html')
        with open(index) as f:
            page = f.read()
        if page.count('<html lang="en">') != 1:
            sys.exit('make_site: the page has no <html lang="en"> to mark for the threaded build')
        with open(index, 'w') as f:
            f.write(page.replace('<html lang="en">', '<html lang="en" data-threads="yes">'))
    shutil.copyfile(os.path.join(a.web, 'manifest.webmanifest'), os.path.join(a.out, 'manifest.webmanifest'))
    for size in (192, 512):
        subprocess.run([a.svg_renderer, '-w', str(size), '-h', str(size), '-o',
                        os.path.join(a.out, 'icon-%d.png' % size), a.icon], check=True)

    first, later = later_order(a.catalogue)
    # The music (1.2 MB that does not compress) comes first of the later files: the game starts it when it lands.
    music = music_path(os.path.join(a.content, '..', 'content', 'audio', 'sounds.json'))
    rank = {path: i for i, path in enumerate(([music] if music else []) + ['PackagedAssets/' + n for n in later])}
    at_start = {'PackagedAssets/' + name for name in ['general_ui'] + first}
    for entry in listed:
        if entry['path'] == music or (entry['path'].startswith('PackagedAssets/') and entry['path'] not in at_start):
            entry['later'] = True
    # What the game needs first, then the rest in the order it is fetched; bundles outside the catalogue last.
    listed.sort(key=lambda e: (e.get('later', False), rank.get(e['path'], len(rank)), e['path']))
    with open(os.path.join(a.out, 'files.json'), 'w') as f:
        json.dump({'files': listed}, f, indent=1)

    # The worker's cache is named by everything it holds, so a new build replaces the old cache whole.
    shell = ['./', 'index.html', 'vantora.js', 'vantora.wasm', 'files.json', 'manifest.webmanifest',
             'icon-192.png', 'icon-512.png']
    version = hashlib.sha256()
    for name in shell[1:] + threaded:
        version.update(digest(os.path.join(a.out, name)).encode())
    with open(os.path.join(a.web, 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('@VERSION@', version.hexdigest()[:16])
    worker = worker.replace('@SHELL@', json.dumps(shell))
    # The worker keeps at install what a visit starts with; the files fetched later it keeps as they pass.
    worker = worker.replace('@FILES@', json.dumps([e['url'] for e in listed if not e.get('later')]))
    worker = worker.replace('@THREADED@', json.dumps(threaded))
    with open(os.path.join(a.out, 'sw.js'), 'w') as f:
        f.write(worker)
    total = sum(e['size'] for e in listed)
    served = precompress(a.out)
    print('make_site: %d files (%d bytes; the whole site %d bytes as served) in %s' % (len(listed), total, served,
                                                                                       a.out))


if __name__ == '__main__':
    main()
