// The keyboard as WAITFORKEY needs it: a key press read straight from the terminal, without
// echo and without waiting for a line end. POSIX termios; the terminal's settings are put
// back before the routine returns.
#pragma once

// Waits for one key press on the terminal open on file descriptor fd, then reads and discards
// whatever further codes arrive with it (a cursor or function key sends several).
//   fd  descriptor of the terminal, normally 0 (standard input)
// Returns true when a key was read, false when fd is not a terminal (nothing is waited for
// then, so a program reading a pipe or file never stops here) or the terminal failed.
// Notes:
// 1. Input is taken in non-canonical mode with echo and signal keys off, so Ctrl-C is a key
//    like any other; that way no signal can end the program while the settings are changed.
// 2. The codes of one multi-code key arrive within a few milliseconds of each other; codes
//    still arriving within 50 ms of the last one are taken as part of the same key.
bool TERMWAITKEY(int fd);
