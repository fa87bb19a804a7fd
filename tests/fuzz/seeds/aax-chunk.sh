#!/bin/sh
# The AAX layer's parameter chunk: one entry, "a" at 0.25. Usage: aax-chunk.sh <folder>
printf '\001\000\000\000\001\000\000\000a\000\000\000\000\000\000\320\077' > "$1/one"
