#!/usr/bin/env bash
# LZMA-packed files installed by setup.exe: every file's bytes equal the
# builder's, across volumes, beside zlib and bzip2 files of the same setup,
# and a random file stored between the items of one block.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix lzma-install
src=$TARNIX_WINE_ROOT/run/lzma-install-src
rm -rf "$src" && mkdir -p "$src"
TARNIX_EXIT_HOOK='rm -rf "$src"'

# The files the builder generates, written out for comparing: a [test] file
# of the same kind and seed is the same bytes in every build.
install_and_compare() {  # install_and_compare LABEL SOLID-LINE
  local label=$1 setup
  setup=$(drive_c "setup-$label")
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|g" -e "s|@SOLID@|$2|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/lzma_install.toml.in" >"$src/$label.toml"
  build_setup "$src/$label.toml" "$setup"
  [ -f "$setup/setup.D01" ] || fail "$label: the data was not cut into volumes"
  "$TARNIX_HOST_DIR/tarnix-pack" verify "$setup/setup.exe" >/dev/null || fail "$label: verify"
  "$TARNIX_HOST_DIR/tarnix-pack" inspect "$setup/setup.exe" >"$src/$label.inspect"
  grep -Eq 'text-a\.txt +install +150000 -> ' "$src/$label.inspect" || fail "$label: inspect lists no text-a.txt"
  # Random data stays out of the blocks, stored between two items of one.
  if [ "$label" = solid ]; then
    grep -Eq 'noise\.bin +install +120000 -> +[0-9]+ \(' "$src/$label.inspect" &&
      grep -Eq 'text-a\.txt +install +150000 -> block 2 at 0' "$src/$label.inspect" &&
      grep -Eq 'text-b\.txt +install +90000 -> block 2 at 150000' "$src/$label.inspect" ||
      fail "$label: noise.bin is not stored between the items of one block"
  fi
  rm -rf "$(drive_c Lzma)"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup-$label\\setup.exe" /Q | tr -d '\r')
  expect_line "$out" "exit: 0"
  local c
  c=$(drive_c Lzma)
  cmp -s "$c/bin/app.exe" "$TARNIX_WIN32_DIR/record-start.exe" || fail "$label: app.exe"
  [ -f "$c/sub/empty.txt" ] && [ ! -s "$c/sub/empty.txt" ] || fail "$label: empty.txt"
  for f in text-a.txt noise.bin text-b.txt zlib.txt bzip2.txt zeros.bin; do
    [ -f "$c/$f" ] || fail "$label: $f is missing"
  done
  [ "$(stat -c %s "$c/noise.bin")" = 120000 ] && [ "$(stat -c %s "$c/zeros.bin")" = 400000 ] || fail "$label: sizes"
  [ -z "$(tr -d '\0' <"$c/zeros.bin" | head -c 1)" ] || fail "$label: zeros.bin holds other bytes"
  ls -R "$c" | grep_all '\$\$' && fail "$label: a temporary file was left behind"
  # The same generated content as the per-file build's.
  if [ -n "${reference:-}" ]; then
    for f in text-a.txt noise.bin text-b.txt zlib.txt bzip2.txt; do
      cmp -s "$c/$f" "$reference/$f" || fail "$label: $f differs from the per-file build's"
    done
  else
    reference=$src/reference && cp -a "$c" "$reference"
  fi
  echo "$label: passed"
}

install_and_compare per-file 'solid-block = 0'
install_and_compare solid 'solid-block = 300000'
