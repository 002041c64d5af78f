#include "core/Globals.h"
#include "link/frmUpload.h"
#include "link/uclKvif.h"
#include "platform/twips.h"
#include "support/SavedProgramState.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

class tst_frmUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsFollowOperationState_data();
    void textsFollowOperationState();
    void windowWithoutButtonIsLower();
    void controlsStackInsideTheWindow();
    void cancelButtonCancelsOnce();
    void escapePressesTheCancelButton();
    void escapeWithoutButtonDoesNothing();
    void stateIsTakenAtLoad();

private:
    int userCancelLines() const;

    std::optional<SavedProgramState> m_saved;
    QTemporaryDir m_startFolder;
};

void tst_frmUpload::init()
{
    m_saved.emplace();
    QVERIFY(m_startFolder.isValid());
    Globals::StartFolder = m_startFolder.path();
    QFile::remove(m_startFolder.filePath(QStringLiteral("SerialLog.log")));
    Globals::OperationState = Operation::None;
}

void tst_frmUpload::cleanup()
{
    m_saved.reset();
}

int tst_frmUpload::userCancelLines() const
{
    QFile log(m_startFolder.filePath(QStringLiteral("SerialLog.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(log.readAll()).count(QStringLiteral("= User Cancel ="));
}

void tst_frmUpload::textsFollowOperationState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancelButton");

    QTest::newRow("0 idle") << 0 << "Now Downloading" << false;
    QTest::newRow("1 log-data download") << 1 << "Now Uploading" << true;
    QTest::newRow("2") << 2 << "Now Uploading" << false;
    QTest::newRow("3 zero calibration") << 3 << "Adjusting Zero" << false;
    QTest::newRow("4 span calibration") << 4 << "Adjusting Span Settings." << false;
    QTest::newRow("5 all download") << 5 << "Now Downloading" << true;
    QTest::newRow("6 automatic sequence") << 6 << "Now Downloading" << true;
    QTest::newRow("7") << 7 << "Now Downloading" << true;
    QTest::newRow("8 print or save") << 8 << "Now Writing" << false;
}

void tst_frmUpload::textsFollowOperationState()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, cancelButton);

    Globals::OperationState = Operation(state);
    uclKvif link;
    frmUpload window(link);
    window.show();

    QCOMPARE(window.windowTitle(), text);
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblUpload"));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("cmdUpload"));
    QVERIFY(label && button && window.findChild<QLabel *>(QStringLiteral("amnUpload")));
    QCOMPARE(label->text(), text);
    QCOMPARE(button->isVisible(), cancelButton);
    QVERIFY(button->isEnabled());
    if (cancelButton)
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
    QVERIFY(!window.Canceled());
    QVERIFY(!window.isModal());
}

void tst_frmUpload::windowWithoutButtonIsLower()
{
    uclKvif link;
    Globals::OperationState = Operation::Download;
    frmUpload withButton(link);
    Globals::OperationState = Operation::ZeroCalibration;
    frmUpload withoutButton(link);

    QCOMPARE(withButton.width(), withoutButton.width());
    const int difference = withButton.height() - withoutButton.height();
    QVERIFY2(qAbs(difference - twips::toPixelsY(0.6 * 612)) <= 1, qPrintable(QString::number(difference)));
    // Fixed border.
    QCOMPARE(withButton.minimumSize(), withButton.maximumSize());
}

void tst_frmUpload::controlsStackInsideTheWindow()
{
    Globals::OperationState = Operation::CompleteDownload;
    uclKvif link;
    frmUpload window(link);
    window.show();
    const QRect picture = window.findChild<QLabel *>(QStringLiteral("amnUpload"))->geometry();
    const QRect label = window.lblUpload()->geometry();
    const QRect button = window.cmdUpload()->geometry();

    QVERIFY(picture.bottom() < label.top());
    QVERIFY(label.bottom() < button.top());
    QVERIFY(button.height() > 0);
    QVERIFY(window.rect().contains(button));
    QCOMPARE(label.width(), picture.width());
    QCOMPARE(button.width(), label.width());
}

void tst_frmUpload::cancelButtonCancelsOnce()
{
    Globals::OperationState = Operation::Download;
    uclKvif link;
    frmUpload window(link);
    window.show();

    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QVERIFY(link.Cancel());
    QVERIFY(window.Canceled());
    QCOMPARE(window.lblUpload()->text(), QStringLiteral("Now Cancel Processing"));
    QVERIFY(!window.cmdUpload()->isEnabled());
    QCOMPARE(userCancelLines(), 1);

    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QCOMPARE(userCancelLines(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapePressesTheCancelButton()
{
    Globals::OperationState = Operation::Automatic;
    uclKvif link;
    frmUpload window(link);
    window.show();

    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(link.Cancel());
    QVERIFY(window.Canceled());
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(userCancelLines(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapeWithoutButtonDoesNothing()
{
    Globals::OperationState = Operation::SpanCalibration;
    uclKvif link;
    frmUpload window(link);
    window.show();

    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!link.Cancel());
    QVERIFY(!window.Canceled());
    QVERIFY(window.isVisible());
    QCOMPARE(userCancelLines(), 0);
}

void tst_frmUpload::stateIsTakenAtLoad()
{
    Globals::OperationState = Operation::Saving;
    uclKvif link;
    frmUpload window(link);
    Globals::OperationState = Operation::Download;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Now Writing"));
    QVERIFY(!window.cmdUpload()->isVisible());
}

QTEST_MAIN(tst_frmUpload)
#include "tst_frmupload.moc"
