// Comet designations between COMET.DAT's one word ("2P", "73P-BU", "C1995O1", "P2019LD2") and
// columns 1-11 of an ICQ observation line ("  2        ", " 73      bu", "   1995O1  ").
// Pure: strings in, strings out.
//
// The columns of the ICQ layout, 1-based:
//   1-3    periodic number, right-justified; for a comet without number, column 3 holds its
//          orbit type (P, D, X, A, I) and stays blank for C
//   4-9    year and half-month designation of a provisional designation ("1995O1")
//   10-11  fragment, lower-case, right-justified ("  b" in 9-11 is never written: 11 alone
//          for one letter, 10-11 for two)
// The layout has room for one letter and one numeral after the year; this program writes a
// longer provisional designation on in columns 8-11 (P/1998 VS24: "  P1998VS24"), which no
// fragment of it then shares (no such comet has both). An interstellar comet writes its
// number in 1-3 and 'I' in column 4 ("  2I       "). A designation whose year lost its
// century digits in COMET.DAT (C14UN271, P99XN120) is written as the word stands, so
// "  P99XN120 ".
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrolin::io {

// The ICQ columns 1-11 of a COMET.DAT designation.
//   desig  the designation as COMET.DAT writes it: a periodic number and P, D or I with an
//          optional fragment of one or two letters after '-' ("73P-BU"), or an orbit type
//          letter (C, P, D, X, A, I) followed by the provisional designation ("C2020F3"),
//          optionally with a fragment ("P2013R3-A")
//   cols   set to the 11 columns when true is returned
// Returns false when the designation has none of these forms or does not fit the columns
// (a number above 999, a provisional part longer than 8 characters with its year, a
// fragment after a provisional part of more than 6, a suffix such as "_2").
bool icq_designation(const std::string &desig, std::string *cols);

// The designation that ICQ columns 1-11 spell, in COMET.DAT's form (the inverse of
// icq_designation for each designation it maps).
//   cols  the line's first 11 bytes (a shorter line is padded with blanks)
//   desig set when true is returned: "2P", "73P-BU", "C1995O1", "P2019L2" (as the columns
//         spell it; see DesigTable for the archives' shortened forms)
// Returns false when the columns are no designation: a number that is not right-justified
// digits, letters where digits belong, an upper-case or non-letter fragment, all blank.
// A fragment in upper case is taken as well (some exports write it so).
bool designation_from_icq(const std::string &cols, std::string *desig);

// The element file's designations, looked up by what ICQ lines spell.
// Besides each designation's own form (icq_designation), the table takes the form the
// archives give a provisional designation with two letters: the second letter dropped
// ("  P2019L2  " for P2019LD2), and the form with 'C' in column 3 for a C/ comet. Such a
// second form that two comets of the file share, or that is some comet's own form, is left
// out of the table, so a line never goes to the wrong comet.
class DesigTable {
  public:
    DesigTable() = default;
    // designations  the element file's designations, in file order
    explicit DesigTable(const std::vector<std::string> &designations);
    // The element file's designation that the spelled designation (designation_from_icq's
    // result) stands for, or "" when none.
    std::string find(const std::string &spelled) const;
    bool empty() const { return table_.empty(); }

  private:
    std::map<std::string, std::string> table_;
};

}  // namespace tavrolin::io
