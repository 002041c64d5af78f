// One command at a time: while a command that talks to the instrument runs, its waits included (the
// store of what it read waiting for a database another program holds, its message), the instrument
// connecting anew with automatic download on is not downloaded inside it: the automatic download
// waits for the command to end, then runs once.

#include "CommandGateWaits.h"

using commandgatetest::Command;

class tst_CommandGateLink : public CommandGateWaits
{
public:
    tst_CommandGateLink()
        : CommandGateWaits({{"Instrument Information", Command::InstrumentInformation},
                            {"Complete Download", Command::CompleteDownload},
                            {"Download Logger Data", Command::LogDataDownload},
                            {"Update", Command::Update}})
    {}
};

KV_TEST_MAIN(tst_CommandGateLink)
#include "moc_CommandGateWaits.cpp"
#include "support/TestMain.h"
