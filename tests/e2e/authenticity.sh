#!/usr/bin/env bash
# A volume file replaced by one whose item has the same size and the same
# rotate-and-add checksum but other bytes: the setup refuses it by the item's
# digest, /R does not override that, and the machine is left as it was. A setup
# built without digests (as older builds are) still takes it, as before.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix authenticity
setup=$(drive_c setup)
target=$(drive_c Auth)
mkdir -p "$setup"

# Two payloads of the same length and checksum: one byte up by 1 and the next
# down by 2 leaves rotl(sum, 1) + byte unchanged. Short printable text is
# stored, not packed, so both take the same bytes in the stream.
read -r genuine forged < <(python3 - <<'PY'
def checksum(b):
    s = 0
    for x in b:
        s = (((s << 1) | (s >> 31)) + x) & 0xFFFFFFFF
    return s
genuine = b"Kq7vXp2LmZ9wRt4YbN8cHs3JfG6dQa1E"
forged = bytearray(genuine)
forged[20] += 1
forged[21] -= 2
assert checksum(forged) == checksum(genuine) and forged != genuine
print(genuine.decode(), bytes(forged).decode())
PY
)

build() {  # build DIR CONTENT DIGESTS
  mkdir -p "$1"
  cat >"$1/auth.toml" <<TOML
[product]
name = "Authenticity Test"
[install-folder]
default = 'C:\\Auth\\'
[setup]
output = "setup.exe"
[uninstall]
enabled = false
[test]
volumes = [1]
item-digests = $3
[[files]]
name = "head.txt"
test = { content = "h" }
[[files]]
name = "payload.txt"
test = { content = "$2" }
TOML
  build_setup "$1/auth.toml" "$1"
  [ -f "$1/setup.D01" ] || fail "no volume file in $1"
}
run_quiet() {  # run_quiet WINDOWS_SETUP [SWITCHES]
  local program=$1
  shift
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "$program" /Q "$@" | tr -d '\r'
}

for digests in true false; do
  build "$setup/genuine-$digests" "$genuine" "$digests"
  build "$setup/forged-$digests" "$forged" "$digests"
  # Size and checksum agree, so only the digests tell the setup files apart.
  if cmp -s "$setup/genuine-$digests/setup.exe" "$setup/forged-$digests/setup.exe"; then same=true; else same=false; fi
  [ "$same" != "$digests" ] || fail "the setup files differ by more or less than the digests ($digests)"
  cmp -s "$setup/genuine-$digests/setup.D01" "$setup/forged-$digests/setup.D01" && fail "the two volumes are the same"
  cp "$setup/forged-$digests/setup.D01" "$setup/genuine-$digests/setup.D01"
done

# The machine, files with hashes and the registry, less the allowed
# differences: the setups and their log, and what Wine rewrites when it
# starts its display driver and its console settings (written by the first
# console program of the prefix).
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^(file|dir) (\./)?setup(/| |$)' 'control\\\\class\\\\\{4d36e96[8e]-' ' hkcu\\console' >"$1"
}
snapshot "$setup/before.txt"

# With digests: refused, with and without /R, with the decoding workers and
# without them; the machine is as before.
for workers in "" 0; do for switches in "" "/R"; do
  rm -rf "$target"
  out=$(TARNIX_DECODE_WORKERS=$workers run_quiet 'C:\setup\genuine-true\setup.exe' $switches /L'C:\setup\auth.log')
  expect_line "$out" "exit: 21"
  snapshot "$setup/after.txt"
  diff "$setup/before.txt" "$setup/after.txt" >&2 ||
    fail "a refused run changed the machine (workers: ${workers:-all}, switches: $switches)"
  [ ! -e "$target/payload.txt" ] || fail "the forged payload was placed ($switches): $(cat "$target/payload.txt")"
  ls "$target" 2>/dev/null | grep_all '\$\$' && fail "a temporary file stayed: $(ls "$target")"
  tr -d '\r' <"$setup/auth.log" | grep_all 'payload.txt: does not match its digest, refused' ||
    fail "the log does not name the refused file: $(cat "$setup/auth.log")"
done; done

# Without digests the forgery passes the size and checksum test: the
# behaviour of setups from older builds, which the loader keeps.
rm -rf "$target"
out=$(run_quiet 'C:\setup\genuine-false\setup.exe')
expect_line "$out" "exit: 0"
[ "$(cat "$target/payload.txt")" = "$forged" ] || fail "the setup without digests did not install as before"

# The genuine volume installs.
build "$setup/genuine-true" "$genuine" true
rm -rf "$target"
out=$(run_quiet 'C:\setup\genuine-true\setup.exe')
expect_line "$out" "exit: 0"
[ "$(cat "$target/payload.txt")" = "$genuine" ] || fail "the genuine payload was not installed"

# verify finds the forgery too, naming the item and its volume.
cp "$setup/forged-true/setup.D01" "$setup/genuine-true/setup.D01"
if report=$("$TARNIX_HOST_DIR/tarnix-pack" verify "$setup/genuine-true/setup.exe" 2>&1); then
  fail "verify accepted the forged volume: $report"
fi
grep -q 'payload.txt (in .*setup.D01): the data does not match its digest' <<<"$report" || fail "verify said: $report"
echo "authenticity: passed"
