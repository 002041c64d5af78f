// While a read waits for a database another program holds exclusively (the log tree that Data
// builds, the log that View Data opens), no window takes input begun in the wait: it never runs,
// neither then nor once the command is over, and the user is told once. A store's wait:
// shell/tst_commandgate_inputstorewait.

#include "DatabaseWaitInput.h"
#include "support/TestMain.h"

using commandgateinput::Given;
using commandgateinput::Waiting;
using databasewaitinput::Hold;

class tst_CommandGateInputReadWait : public DatabaseWaitInput
{
public:
    tst_CommandGateInputReadWait()
        : DatabaseWaitInput({
            {"Last Calibration clicked while Data waits", Waiting::Data, Given::LastCalibration, Hold::LetGo,
             textid::OperationRunningWait},
            {"Set clicked while Data waits", Waiting::Data, Given::Set, Hold::LetGo, textid::OperationRunningWait},
            {"Escape while Data waits", Waiting::Data, Given::Escape, Hold::LetGo, textid::OperationRunningWait},
            {"window closed while Data waits", Waiting::Data, Given::CloseRequest, Hold::LetGo,
             textid::OperationRunningWait},
            {"Set clicked while Data waits in vain", Waiting::Data, Given::Set, Hold::Kept,
             textid::OperationRunningWait},
            {"Set clicked while View Data waits", Waiting::ViewData, Given::Set, Hold::LetGo,
             textid::OperationRunningWait},
            {"Last Calibration clicked while View Data waits in vain", Waiting::ViewData, Given::LastCalibration,
             Hold::Kept, textid::OperationRunningWait},
        })
    {}
};

KV_TEST_MAIN(tst_CommandGateInputReadWait)
#include "moc_CommandGateInputCase.cpp"
#include "moc_DatabaseWaitInput.cpp"
