#!/bin/sh
# trayfall-level check on files the loader refuses: each is refused naming the file and the
# reason, with exit status 1, where the tool once crashed or called the file sound.
#   check-refusals.sh TRAYFALL_LEVEL WORK_DIR SOUND_LEVEL_FILE
tool=$1
dir=$2
sound=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
failed=0

expect_refusal() {  # FILE FRAGMENT
  out=$("$tool" check "$1" 2>&1)
  status=$?
  if [ "$status" != 1 ] || ! printf '%s\n' "$out" | grep -qF -- "$1: 1 problem" ||
    ! printf '%s\n' "$out" | grep -qF -- "$2"; then
    echo "check $1: exit $status, expected 1, the file and \"$2\" in:"
    printf '%s\n' "$out" | head -c 2000
    failed=1
  fi
}

# A sound level with a value nested 20,000 deep (40 KB) under a key no field reads.
deep=$dir/deep.json
{
  printf '{"notes":'
  head -c 20000 /dev/zero | tr '\0' '['
  head -c 20000 /dev/zero | tr '\0' ']'
  printf ','
  tail -c +2 "$sound"
} >"$deep"
expect_refusal "$deep" "  refused: arrays and objects nest deeper than 64 levels"

# A sound level under a name whose number no level can have.
long=$dir/99999999999999999999.json
cp "$sound" "$long" || exit 1
expect_refusal "$long" "the number in the file name, 99999999999999999999, is above 1000000000"

exit $failed
