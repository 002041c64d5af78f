#pragma once

// The log tree as the program built it before one pass over Log_Head found the unreadable logs too:
// its query checked each row's key values in the engine, and a second query over the whole table
// found the logs it passed over. Kept, as it stood, only for bench_logtree to compare the tree with.

class QTreeWidget;

namespace previousround {

// What the window did to build the tree with every grouping box ticked, in maker mode.
void BuildLogTree(QTreeWidget &tree);

} // namespace previousround
