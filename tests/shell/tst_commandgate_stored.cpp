// One command at a time: while a command on the stored data runs, its waits included (a statement
// waiting for a database another program holds, its message), an instrument plugged in with
// automatic download on is not downloaded inside it: the automatic download waits for the command
// to end, then runs once, and a Delete confirmed before it deletes none of the logs it stores.

#include "CommandGateWaits.h"

using commandgatetest::Command;

class tst_CommandGateStored : public CommandGateWaits
{
public:
    tst_CommandGateStored()
        : CommandGateWaits({{"View Data", Command::ViewData},
                            {"Delete", Command::Delete},
                            {"latest-list deletion", Command::LatestListDeletion},
                            {"print", Command::Print},
                            {"export", Command::Export},
                            {"calibration report", Command::CalibrationReport}})
    {}
};

KV_TEST_MAIN(tst_CommandGateStored)
#include "moc_CommandGateWaits.cpp"
#include "support/TestMain.h"
