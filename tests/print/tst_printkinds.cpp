#include "print/PrintKinds.h"
#include "records/LogType.h"
#include "support/TestMain.h"

#include <QtTest>

// The table of what each kind prints holds no row that would print a blank page: a table job
// prints a body of its own or a summary (never both, never neither), and a table or a summary over
// the graph comes with the summary that heads it.
class TestPrintKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyKindPrintsSomething()
    {
        for (const LogType type : logtype::kAll) {
            const printkinds::PrintKind &kind = printkinds::Of(type);
            const QByteArray code = QByteArray::number(logtype::Code(type));
            QVERIFY2(!kind.body != !kind.summary, code.constData());
            if (kind.table || kind.summaryOverGraph)
                QVERIFY2(kind.summary, code.constData());
        }
    }
};

KV_TEST_MAIN(TestPrintKinds)
#include "tst_printkinds.moc"
