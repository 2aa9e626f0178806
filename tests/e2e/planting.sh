#!/usr/bin/env bash
# Programs and libraries planted in the setup's folder (a downloads folder)
# are never run: type libraries register in process, a server's libraries
# are found beside the server.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix planting
setup=$(drive_c setup)
mkdir -p "$setup"
wine "$TARNIX_WIN32_DIR/make-typelib.exe" 'C:\setup\probe.tlb' || fail "make-typelib failed"
sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@SETUP@|$setup|" "$TARNIX_SOURCE_DIR/tests/e2e/planting.toml.in" \
  >"$setup/planting.toml"
build_setup "$setup/planting.toml" "$setup"
cp "$TARNIX_WIN32_DIR/record-start.exe" "$setup/regtlib.exe"
cp "$TARNIX_WIN32_DIR/planted-library.dll" "$setup/beside-library.dll"

out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 0"
sleep 1
[ ! -e "$setup/regtlib.log" ] || fail "the planted regtlib.exe ran: $(cat "$setup/regtlib.log")"
[ ! -e "$setup/planted-library-ran" ] || fail "the planted beside-library.dll was loaded"
wine reg query 'HKCR\TypeLib\{6D5C3E0A-7B21-4F3A-9C64-2E51A0B7D9F1}\1.0' >/dev/null 2>&1 ||
  fail "the type library was not registered"
[ -f "$(drive_c Plant/srv)/dependent-server.dll.registered" ] ||
  fail "the server with its library beside it was not registered"
echo "planting: passed"
