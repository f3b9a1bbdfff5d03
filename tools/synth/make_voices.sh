#!/usr/bin/env bash
# Speaks the success exclamations into exclamation_0.wav ... exclamation_5.wav, in the order of the locale's
# comma-separated list (the game plays the clip with the same index as the text it shows).
#
#   make_voices.sh OUTDIR [--texts LOCALE.json] [--synth PATH/TO/vantora-synth] [--run-with WORD]...
#
# --run-with: a word of the command the synth runs under, before its path (a cross build's emulator and its
# options), once per word.
# Without espeak-ng (or when it fails) the synth's chimes take the voices' place, so a build never stops here.
set -uo pipefail

usage() { echo "usage: make_voices.sh OUTDIR [--texts LOCALE.json] [--synth PATH] [--run-with WORD]..." >&2; exit 2; }
[ $# -ge 1 ] || usage
out=$1
shift
locale=""
synth="vantora-synth"
runner=()
while [ $# -gt 0 ]; do
  case "$1" in
    --texts) [ $# -ge 2 ] || usage; locale=$2; shift 2 ;;
    --synth) [ $# -ge 2 ] || usage; synth=$2; shift 2 ;;
    --run-with) [ $# -ge 2 ] || usage; runner+=("$2"); shift 2 ;;
    *) usage ;;
  esac
done

count=6
# Same order as the English locale; used when the locale file is absent or unreadable.
texts=("Great!" "Awesome!" "Brilliant!" "Well done!" "Amazing!" "Superb!")

if [ -n "$locale" ]; then
  if [ -r "$locale" ] && command -v python3 >/dev/null 2>&1; then
    mapfile -t found < <(python3 - "$locale" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
except (OSError, ValueError):
    sys.exit(0)
def entries(node):
    if isinstance(node, dict):
        if node.get("SID") == "SID_UI_EXCLAMATION":
            yield node
        for v in node.values():
            yield from entries(v)
    elif isinstance(node, list):
        for v in node:
            yield from entries(v)
for e in entries(data):
    for word in str(e.get("LString", "")).split(","):
        if word.strip():
            print(word.strip())
    break
PY
)
    if [ ${#found[@]} -gt 0 ]; then
      texts=("${found[@]}")
    else
      echo "make_voices: warning: no SID_UI_EXCLAMATION texts in $locale; using the built-in English ones" >&2
    fi
  else
    echo "make_voices: warning: cannot read $locale; using the built-in English ones" >&2
  fi
fi

mkdir -p "$out" || { echo "make_voices: error: cannot create $out" >&2; exit 1; }

chimes() {
  echo "make_voices: warning: $1; writing synthesized chimes in place of the exclamation voices" >&2
  if ! "${runner[@]}" "$synth" --chimes --out "$out"; then
    echo "make_voices: error: $synth could not write the chimes either" >&2
    exit 1
  fi
}

if ! command -v espeak-ng >/dev/null 2>&1; then
  chimes "espeak-ng not found (install the espeak-ng package)"
  exit 0
fi
have_sox=0
command -v sox >/dev/null 2>&1 && have_sox=1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for ((i = 0; i < count; i++)); do
  text=${texts[i % ${#texts[@]}]}
  raw="$tmp/raw_$i.wav"
  dest="$out/exclamation_$i.wav"
  # A little faster and higher than the default voice sounds more cheerful.
  if ! espeak-ng -v en -s 150 -p 62 -w "$raw" "$text" 2>"$tmp/err" || [ ! -s "$raw" ]; then
    chimes "espeak-ng failed on \"$text\": $(head -c 200 "$tmp/err")"
    exit 0
  fi
  if [ $have_sox -eq 1 ]; then
    # Trim the silence around the word (a low threshold keeps a final "t"), fade the edges (the end while
    # reversed: its length is unknown until then) and bring the peak to -3 dBFS. -D: no dither, so the output
    # is the same on every run.
    if ! sox -D "$raw" -r 22050 -c 1 -b 16 "$dest" \
        silence 1 0.01 0.1% reverse silence 1 0.01 0.1% fade t 0.03 reverse fade t 0.005 \
        norm -3 2>"$tmp/err"; then
      echo "make_voices: warning: sox failed on \"$text\" ($(head -c 200 "$tmp/err")); keeping espeak-ng's output" >&2
      cp "$raw" "$dest"
    elif [ "$(stat -c %s "$dest")" -lt 2048 ]; then
      # The trim found nothing above the threshold: better the untrimmed word than an empty clip.
      echo "make_voices: warning: trimming left \"$text\" empty; keeping espeak-ng's output" >&2
      cp "$raw" "$dest"
    fi
  else
    cp "$raw" "$dest"
  fi
  echo "make_voices: exclamation_$i.wav \"$text\""
done
