#!/usr/bin/env bash
# The bash completion of dovrek-calc: what it offers in the places that matter, with and
# without the bash-completion package's helpers, and that it knows every command and option
# that the program's own usage lists.
#   completion.sh path/to/dovrek-calc path/to/dovrek-calc.bash-completion
set -uo pipefail
calc=$1
script=$2
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
touch "$here/designs.jsonl" "$here/notes.txt"
mkdir "$here/runs"

run_cases() {
  # shellcheck disable=SC1090
  source "$script"
  local failed=0
  # LINE (as typed) | WORDS bash makes of it (comma-separated) | expected offers, sorted
  local cases=(
    "dovrek-calc ba|dovrek-calc,ba|bandpass batch"
    "dovrek-calc --v|dovrek-calc,--v|--version"
    "dovrek-calc vented --co|dovrek-calc,vented,--co|--coupling"
    "dovrek-calc vented --coupling |dovrek-calc,vented,--coupling|acoustic-coupled acoustic-isobaric isobaric none"
    "dovrek-calc sealed --coupling=iso|dovrek-calc,sealed,--coupling,=,iso|isobaric"
    "dovrek-calc bandpass --s |dovrek-calc,bandpass,--s|0.4 0.5 0.6 0.7"
    "dovrek-calc vented --vas |dovrek-calc,vented,--vas|"
    "dovrek-calc dimensions --unit |dovrek-calc,dimensions,--unit|cu.ft cu.in liters litres"
    "dovrek-calc convert 1 --from l|dovrek-calc,convert,1,--from,l|liters litres"
    "dovrek-calc convert 1 --to |dovrek-calc,convert,1,--to|cu.ft cu.in liters litres"
    "dovrek-calc convert --|dovrek-calc,convert,--|--from --help --json --to --units"
    "dovrek-calc batch $here/d|dovrek-calc,batch,$here/d|$here/designs.jsonl"
    "dovrek-calc batch $here/r|dovrek-calc,batch,$here/r|$here/runs"
    "dovrek-calc sealed --unit |dovrek-calc,sealed,--unit|"
    "dovrek-calc frobnicate --|dovrek-calc,frobnicate,--|"
    "dovrek-calc response |dovrek-calc,response|bandpass sealed vented"
    "dovrek-calc response vented --cabin-|dovrek-calc,response,vented,--cabin-|--cabin-corner --cabin-length --cabin-slope"
    "dovrek-calc response vented --from |dovrek-calc,response,vented,--from|"
    "dovrek-calc response vented --csv |dovrek-calc,response,vented,--csv|"
    "dovrek-calc batch --units |dovrek-calc,batch,--units|form metric"
    "dovrek-calc plot --designs $here/d|dovrek-calc,plot,--designs,$here/d|$here/designs.jsonl"
    "dovrek-calc plot sealed --ou|dovrek-calc,plot,sealed,--ou|--output"
    "dovrek-calc cutlist |dovrek-calc,cutlist|bandpass sealed vented"
    "dovrek-calc cutlist --volume 1 --unit |dovrek-calc,cutlist,--volume,1,--unit|cu.ft liters litres"
    "dovrek-calc response vented --highpass-order |dovrek-calc,response,vented,--highpass-order|1 2 3 4"
    "dovrek-calc response sealed --coil-wiring |dovrek-calc,response,sealed,--coil-wiring|parallel series"
    "dovrek-calc response sealed --driver-wiring s|dovrek-calc,response,sealed,--driver-wiring,s|series"
    "dovrek-calc response vented --l|dovrek-calc,response,vented,--l|--le --library --lowpass --lowpass-order"
    "dovrek-calc response vented --vent-l|dovrek-calc,response,vented,--vent-l|--vent-limit"
    "dovrek-calc plot vented --panels |dovrek-calc,plot,vented,--panels|excursion group-delay impedance max-spl response spl vent-speed"
    "dovrek-calc wiring --|dovrek-calc,wiring,--|--coils --drivers --help --json --ohms --units"
    "dovrek-calc wiring --coils |dovrek-calc,wiring,--coils|1 2"
    "dovrek-calc drivers |dovrek-calc,drivers|add export import list remove show"
    "dovrek-calc drivers import $here/d|dovrek-calc,drivers,import,$here/d|$here/designs.jsonl"
    "dovrek-calc drivers import --duplicates |dovrek-calc,drivers,import,--duplicates|keep rename replace"
    "dovrek-calc vented --library $here/n|dovrek-calc,vented,--library,$here/n|$here/notes.txt"
    "dovrek-calc cutlist vented --vent-|dovrek-calc,cutlist,vented,--vent-|--vent-diameter --vent-displacement --vent-panel --vent-wall"
    "dovrek-calc cutlist vented --vent-panel |dovrek-calc,cutlist,vented,--vent-panel|back front side top"
    "dovrek-calc cutlist --volume 1 --layout $here/n|dovrek-calc,cutlist,--volume,1,--layout,$here/n|$here/notes.txt"
    "dovrek-calc cutlist --volume 1 --sheet |dovrek-calc,cutlist,--volume,1,--sheet|122x244 48x96"
    "dovrek-calc cutlist --volume 1 --frame |dovrek-calc,cutlist,--volume,1,--frame|"
  )
  local c line words expected got
  for c in "${cases[@]}"; do
    IFS='|' read -r line words expected <<<"$c"
    IFS=',' read -r -a COMP_WORDS <<<"$words"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _dovrek_calc
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$expected" ]; then
      echo "completion ($1): '$line' offers '$got', expected '$expected'" >&2
      failed=1
    fi
  done

  # Every command and option of the usage has its row.
  local usage command options opt
  usage=$("$calc" --help | sed -n '/dovrek-calc/,/^[^ u]/p' | grep -v '^Exit\|^See')
  while IFS= read -r block; do
    command=${block%% *}
    options=$(grep -o -- '--[a-z0-9-]*' <<<"$block" | sort -u)
    for name in ${command//|/ }; do
      [[ $name == --* ]] && continue
      if [ -z "${_dovrek_calc_options[$name]+set}" ]; then
        echo "completion: command $name has no row" >&2
        failed=1
        continue
      fi
      for opt in $options; do
        [[ " ${_dovrek_calc_options[$name]} " == *" $opt "* ]] ||
          { echo "completion: $name lacks $opt" >&2; failed=1; }
      done
    done
  done < <(sed -e 's/^usage: //' -e 's/^ *//' <<<"$usage" |
           awk '/^dovrek-calc /{if (b) print b; b=substr($0, 13); next} {b=b " " $0} END{print b}')
  return "$failed"
}

status=0
(run_cases plain) || status=1
if [ -f /usr/share/bash-completion/bash_completion ]; then
  # shellcheck disable=SC1091
  (source /usr/share/bash-completion/bash_completion && run_cases bash-completion) || status=1
fi
[ "$status" -eq 0 ] && echo "completion: every case offers what it should"
exit "$status"
