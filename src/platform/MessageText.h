#pragma once

class QMessageBox;

// The text of a message box as the program wrote it, shown in place of the box's own label. The
// label wraps a line only where a word ends, so that a word longer than a line (a path without
// blanks, a damaged line of a list quoted in a message) would make the box as wide as the word and
// cut it at the screen's edge. Here a line wraps where a word ends, and a word longer than a line
// where the line is full: the box keeps within its screen and shows the whole word, and no
// character is added to the text, so that what the user selects and copies of it (with the mouse,
// with the keyboard, by its menu's Copy; into the clipboard or the window system's selection) is
// the text as written. It can be selected as the style lets a message box's text be
// (QStyle::SH_MessageBox_TextInteractionFlags). A text taller than the room its screen leaves
// scrolls, the buttons in reach under it: the box is never taller than the part of its screen that
// windows may take, frame and all.
namespace messagetext {

// Shows `box`'s text (QMessageBox::text, which stays as it is) so, in its label's place. Before the
// box is shown.
void ShowIn(QMessageBox &box);

} // namespace messagetext
