// While a store waits to commit because another program reads the database (the instrument's
// latest results, a deletion, a calibration report, the downloaded logs), no window takes input
// begun in the wait but the progress window's Cancel: it never runs, neither then nor once the
// command is over, and the user is told once, offered the Cancel where the progress window shows
// one. A read's wait: shell/tst_commandgate_inputreadwait.

#include "DatabaseWaitInput.h"
#include "support/TestMain.h"

using commandgateinput::Given;
using commandgateinput::Waiting;
using databasewaitinput::Hold;

class tst_CommandGateInputStoreWait : public DatabaseWaitInput
{
public:
    tst_CommandGateInputStoreWait()
        : DatabaseWaitInput({
            {"Set clicked while Complete Download stores", Waiting::CompleteDownload, Given::Set, Hold::LetGo,
             textid::OperationRunning},
            {"Set clicked while Complete Download stores in vain", Waiting::CompleteDownload, Given::Set, Hold::Kept,
             textid::OperationRunning},
            {"Set clicked while Delete waits", Waiting::Delete, Given::Set, Hold::LetGo, textid::OperationRunningWait},
            {"Escape while Delete waits in vain", Waiting::Delete, Given::Escape, Hold::Kept,
             textid::OperationRunningWait},
            {"Print clicked again while the report is stored", Waiting::CalibrationReport, Given::ReportPrint,
             Hold::LetGo, textid::OperationRunningWait},
            {"progress window clicked while the logs are stored", Waiting::Import, Given::ProgressText, Hold::LetGo,
             textid::OperationRunning},
            {"Cancel clicked while the logs are stored", Waiting::Import, Given::ProgressCancel, Hold::LetGo, 0},
        })
    {}
};

KV_TEST_MAIN(tst_CommandGateInputStoreWait)
#include "moc_CommandGateInputCase.cpp"
#include "moc_DatabaseWaitInput.cpp"
