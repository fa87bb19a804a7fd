#!/bin/sh
# EQ-point chunk: a peak of +6 dB at 1000 Hz with q 0.5, and a low shelf of -3 dB at 80 Hz with
# q 0.25. Usage: eq-points.sh <folder>
printf 'CEPS\002\000\000\000\000\000\000\000\000\000\000\000\000\000\172\104\000\000\300\100\000\000\000\077' > "$1/two"
printf '\001\000\000\000\001\000\000\000\000\000\240\102\000\000\100\300\000\000\200\076' >> "$1/two"
