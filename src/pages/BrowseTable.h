#pragma once

class BrowsePage;
class BrowseDatasType;

// Fills the data view with the browsed log: the summary grid by the log's kind, then, while the
// Table view is chosen, the table grid by the kind's table (bar-hole logs have none: their table
// grid is emptied in either view). In the Graph view the table grid keeps its rows. The wait cursor
// shows meanwhile, and the table grid does not redraw until it is filled.
//
// A failure (a database that is missing or cannot be read, a failed statement, a record that
// cannot be read) leaves the table at its header row and is shown to the user with the engine's
// message under the title "Data Base Error"; the answer is then false. The cursor and the grid's
// drawing are restored whatever happens.
bool ShowBrowseTable(BrowsePage &page, BrowseDatasType &browse);
