// Text files as the data readers take them: read whole, then cut into lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrolin::io {

// One line of a text and its number.
//   text    the line without its line end
//   number  counted from 1
struct TextLine {
    std::string text;
    long number = 0;
};

// The lines of a text.
//   text  the whole text; a UTF-8 byte-order mark (EF BB BF) at its start is dropped
// Returns the lines in order. CR, LF and CRLF each end a line; a last line without line end
// is a line; an empty text has no lines.
std::vector<TextLine> split_lines(const std::string &text);

// One white-space delimited word of a text and the line it stands on.
struct TextWord {
    std::string text;
    long line = 0;
};

// The words of lines, in order, leaving out the lines whose first word begins with '#'.
//   lines  as split_lines gives them
//   from   the index in lines of the first line to take
// White space is blank, tab, vertical tab and form feed (the line ends are already gone).
std::vector<TextWord> split_words(const std::vector<TextLine> &lines, size_t from);

// Where reading resumes after a record that was refused at one of its words: the first word of
// the failing word's line when that line is later than the record's first line, else the
// first word of the next line after the record's first. So a record that goes wrong costs only
// itself, whether its fault is a missing field (the next record's words follow on a later
// line) or a word of the wrong kind within its own line.
//   words   the words of the text (split_words)
//   start   the index of the record's first word
//   failed  the failing word's place in the record, 0 for its first word; start + failed must
//           be a valid index
// Returns the index of the word to read next (words.size() when none is left).
size_t resume_after_refusal(const std::vector<TextWord> &words, size_t start, size_t failed);

// The words of one line.
std::vector<std::string> words_of(const std::string &line);

// Reads a whole file.
//   path    the file; a pipe or FIFO is read once to its end
//   limit   the most bytes taken; a longer file is refused
//   text    filled when true is returned
//   reason  when false is returned: the system's reason (strerror) or "it is larger than N
//           MiB"
//   open_failed  when not null, set to true when the file could not be opened (false when it
//           opened, whether or not it could then be read)
// Reading stops after the first block of 64 KiB that holds a NUL byte, so a device such as
// /dev/zero ends at once; the caller finds the NUL in text and refuses it as not text.
bool read_text_file(const std::string &path, size_t limit, std::string *text, std::string *reason,
                    bool *open_failed = nullptr);

// The line that follows a message that a file cannot be used ("Cant open COMET.DAT. "):
// "FILE: reason." and a line end, on standard error.
//   file    the file's name as the user knows it, e.g. "COMET.DAT"
//   reason  why, as read_text_file or the system gives it, without final full stop
void say_reason(const char *file, const std::string &reason);

}  // namespace tavrolin::io
