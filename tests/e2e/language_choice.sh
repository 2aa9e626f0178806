#!/usr/bin/env bash
# The language of a run: the user's (Wine takes it from LANG), else one of
# its family, else the first; /LANG= by index or identifier before both; a
# /LANG= the setup has no language for ends a quiet run with -5. The log
# names the language and why.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
new_prefix language-choice
setup=$(drive_c setup)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/language_choice.toml.in" >"$setup/languages.toml"
build_setup "$setup/languages.toml" "$setup"
listing=$("$TARNIX_HOST_DIR/tarnix-pack" inspect "$setup/setup.exe")
grep -qF '  language "Deutsch", identifier 0x0407' <<<"$listing" && grep -qF '  language "Espa' <<<"$listing" &&
  grep -qF 'identifier 0x080A' <<<"$listing" || fail "inspect does not show the languages: $listing"

# run LOCALE EXPECTED_EXIT [SWITCHES]: a quiet run under that locale; prints
# the log's language line.
run() {
  local locale=$1 expected=$2 out
  shift 2
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  rm -f "$setup/setup.log"
  out=$(LANG=$locale LC_ALL=$locale wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q \
    '/L"C:\setup\setup.log"' "$@" | tr -d '\r')
  expect_line "$out" "exit: $expected"
  # The log holds the texts as the setup has them: code page 1252 here.
  iconv -f CP1252 -t UTF-8 <"$setup/setup.log" | tr -d '\r' | sed -n 's/^[0-9-]* [0-9:.]* language: //p'
}
while IFS='|' read -r locale switch expected line; do
  got=$(run "$locale" "$expected" $switch)
  [ "$got" = "$line" ] || fail "$locale $switch: expected the language line '$line', found '$got'"
done <<'TABLE'
de_DE.UTF-8||0|1 "Deutsch" (0x407): the user's language; the user's language is 0x407
ru_RU.UTF-8||0|0 "English" (0x409): the setup's own choice; none is of the user's language; the user's language is 0x419
de_DE.UTF-8|/LANG=2|0|2 "Français" (0x40C): asked for with /LANG; the user's language is 0x407
de_DE.UTF-8|/LANG=0x0409|0|0 "English" (0x409): asked for with /LANG; the user's language is 0x407
de_DE.UTF-8|/LANG=7|-5|/LANG names index 7, which this setup does not have (it has 4)
TABLE
echo "locale and /LANG: passed"

# Only German of Switzerland: a German user gets it, by the family.
sed 's|^name = "Deutsch"$|name = "Deutsch (Schweiz)"\nlang-id = 0x0807|' "$setup/languages.toml" >"$setup/swiss.toml"
build_setup "$setup/swiss.toml" "$setup"
got=$(run de_DE.UTF-8 0)
[ "$got" = '1 "Deutsch (Schweiz)" (0x807): of the user'"'"'s language family; the user'"'"'s language is 0x407' ] ||
  fail "the language family: $got"
echo "language family: passed"
