# Turns data/EARTHTRM.DAT (white-space separated reals) into a C initializer list,
# so the program carries a built-in copy of the same terms.
file(READ ${IN} text)
string(STRIP "${text}" text)
string(REGEX REPLACE "[ \t\r\n]+" ",\n" text "${text}")
file(WRITE ${OUT} "// Generated from data/EARTHTRM.DAT at build time; do not edit.\n${text}\n")
