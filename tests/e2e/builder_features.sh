#!/usr/bin/env bash
# `tarnix-pack build` with a manifest in words, installed by the real loader
# and engine: files across volumes, folders, shortcuts, the font, the
# registered server, the shared DLL, the launch, the uninstall entry and the
# remembered folder. Then the same setup signed: it still verifies and installs.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix builder-features
src=$TARNIX_WINE_ROOT/run/builder-features-src
rm -rf "$src" && mkdir -p "$src"
TARNIX_EXIT_HOOK='rm -rf "$src"'
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/builder_features.toml.in" >"$src/features.toml"
python3 - "$src" <<'PY'
import os, random, struct, sys, zlib
d = sys.argv[1]
rnd = random.Random(5)
for i in range(6):  # 600 KiB that does not compress: the data runs over volumes
    os.makedirs(f"{d}/payload/part{i % 2}", exist_ok=True)
    open(f"{d}/payload/part{i % 2}/blob{i}.bin", "wb").write(bytes(rnd.getrandbits(8) for _ in range(100 * 1024)))
def png(path, w, h, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))
    chunk = lambda t, b: struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b))
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
def bmp(path, w, h, bgr):
    row = (bytes(bgr) * w).ljust((w * 3 + 3) & ~3, b"\0")
    pixels = row * h
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + info + pixels)
png(f"{d}/side.png", 164, 314, (200, 40, 40))
bmp(f"{d}/header.bmp", 55, 55, (40, 200, 40))
bmp(f"{d}/back.bmp", 640, 480, (90, 30, 10))
PY
build_setup "$src/features.toml" "$(drive_c setup)"
setup=$(drive_c setup)
[ -f "$setup/setup.D01" ] && [ -f "$setup/setup.D02" ] || fail "the data was not cut into volumes"
for f in "$setup"/setup.*; do [ "$(stat -c %s "$f")" -le 327680 ] || fail "$f is larger than the volume size"; done
"$TARNIX_HOST_DIR/tarnix-pack" verify "$setup/setup.exe" || fail "verify"
listing=$("$TARNIX_HOST_DIR/tarnix-pack" inspect "$setup/setup.exe")
echo "$listing"
grep -q '^language 1: product "Tarnix Features", title "Tarnix Features Installation"' <<<"$listing" || fail "the second language"
grep -q ' 5188 screen sizes' <<<"$listing" && grep -q ' 5175 background picture' <<<"$listing" || fail "the background picture"

# Installed by setup.exe itself, unattended (its quiet answers create the
# folder).
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q | tr -d '\r')
echo "$out"
expect_line "$out" "exit: 0"
c=$(drive_c Features)
for i in 0 1 2 3 4 5; do
  cmp -s "$c/payload/part$((i % 2))/blob$i.bin" "$src/payload/part$((i % 2))/blob$i.bin" || fail "blob$i.bin"
done
[ -d "$c/data/logs" ] || fail "the folder to create"
[ -f "$(drive_c windows/Fonts)/LiberationSerif-Regular.ttf" ] || fail "the font"
[ -f "$c/mark-server.dll.registered" ] || fail "the server was not registered"
cmp -s "$(drive_c windows/system32)/versioned-1-5-0x409.dll" "$TARNIX_WIN32_DIR/versioned-1-5-0x409.dll" || fail "the shared DLL"
for _ in $(seq 1 50); do [ -f "$c/bin/app.log" ] && break; sleep 0.2; done
tr -d '\r' <"$c/bin/app.log" | grep_all '^args=installed C:\\Features|' || fail "the launch: $(cat "$c/bin/app.log" 2>/dev/null)"
programs=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs' -type d | head -n 1)
[ -f "$programs/Tarnix Features/Features App.lnk" ] || fail "the Start-menu shortcut"
[ -f "$(find "$programs" -maxdepth 1 -iname startup)/Features App.lnk" ] || fail "the Startup shortcut"
[ -n "$(find "$WINEPREFIX/drive_c/users" -ipath '*/Desktop/Features App.lnk')" ] || fail "the desktop shortcut"
# Read whole first: grep -q would stop reading, and under pipefail
# lnkinfo's broken pipe would fail the check.
info=$(lnkinfo "$programs/Tarnix Features/Features App.lnk")
grep -q 'arguments[[:space:]]*: --from-menu' <<<"$info" || fail "the shortcut's arguments: $info"
[ -f "$c/uninstall.exe" ] || fail "the uninstaller"
wineserver -w
[ "$(reg_value 'HKCU\Software\Tarnix Features' Folder)" = 'C:\Features' ] || fail "the remembered folder"
[ "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Features' UninstallString)" = '"C:\Features\uninstall.exe"' ] ||
  fail "the uninstall entry"
echo "built setup: passed"

# Signed with a throwaway certificate: osslsigncode accepts the signature,
# the Package and its data are still found, and the setup installs.
key=$src/sign
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$key.key" -out "$key.crt" -days 2 -subj "/CN=Tarnix Test" 2>/dev/null
printf 'secret' >"$key.pass"
openssl pkcs12 -export -inkey "$key.key" -in "$key.crt" -out "$key.pfx" -passout file:"$key.pass" 2>/dev/null
signed=$(drive_c signed)
build_setup "$src/features.toml" "$signed" --sign "$key.pfx" --password-file "$key.pass"
cmp -s "$signed/setup.exe" "$setup/setup.exe" && fail "the setup was not signed"
osslsigncode verify -CAfile "$key.crt" -in "$signed/setup.exe" >"$src/verify.txt" 2>&1 || fail "osslsigncode verify: $(cat "$src/verify.txt")"
"$TARNIX_HOST_DIR/tarnix-pack" verify "$signed/setup.exe" || fail "verify of the signed setup"
rm -rf "$c"
# The signed setup installs through its own program, unattended.
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\signed\setup.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 0"
cmp -s "$c/payload/part1/blob5.bin" "$src/payload/part1/blob5.bin" || fail "the signed setup's last file"
echo "signed setup: passed"
