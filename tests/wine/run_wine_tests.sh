#!/usr/bin/env bash
# The GoogleTest program of Wine tests, in a prefix of its own.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix core
wine "$TARNIX_WIN32_DIR/wine-tests.exe" --gtest_brief=1
