# Turns data/PLANETS.DAT (white-space separated numbers) into a C initializer list, so the
# program carries the planets' terms built in.
file(READ ${IN} text)
string(STRIP "${text}" text)
string(REGEX REPLACE "[ \t\r\n]+" ",\n" text "${text}")
file(WRITE ${OUT} "// Generated from data/PLANETS.DAT at build time; do not edit.\n${text}\n")
