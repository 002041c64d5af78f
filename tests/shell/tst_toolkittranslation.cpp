#include "core/TextResources.h"
#include "platform/dialogs.h"
#include "shell/ToolkitTranslation.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using modMain::TextLanguage;

// The toolkit's own texts follow the program's text table: under the Japanese texts the buttons of
// a message box and of a file dialog, as the dialog seam shows them, are in Japanese; under the
// English texts they stay as the toolkit writes them.
class tst_ToolkitTranslation : public QObject
{
    Q_OBJECT

private:
    // The texts of the push buttons of the modal dialog that `ask` brings up, without their mnemonic
    // marks, in alphabetical order (their order on screen is the platform's); the dialog is then
    // closed.
    static QStringList buttonTexts(const std::function<void()> &ask)
    {
        QStringList texts;
        bool seen = false;
        QTimer::singleShot(0, qApp, [&texts, &seen] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            for (const QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->isVisible() && !button->text().isEmpty())
                    texts << QString(button->text()).remove(QLatin1Char('&'));
            }
            texts.sort();
            dialog->reject();
        });
        ask();
        if (!seen)
            return {QStringLiteral("(no dialog shown)")};
        return texts;
    }

private slots:
    void dialogButtons_data()
    {
        QTest::addColumn<TextLanguage>("language");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("expected");

        using L = QStringList;
        QTest::newRow("English, yes and no") << TextLanguage::English << "yes no" << L{"Yes", "No"};
        QTest::newRow("English, OK and cancel") << TextLanguage::English << "ok cancel" << L{"OK", "Cancel"};
        QTest::newRow("English, save file") << TextLanguage::English << "save file" << L{"Save", "Cancel"};
        QTest::newRow("Japanese, yes and no") << TextLanguage::Japanese << "yes no" << L{"はい(Y)", "いいえ(N)"};
        QTest::newRow("Japanese, OK and cancel") << TextLanguage::Japanese << "ok cancel" << L{"OK", "キャンセル"};
        QTest::newRow("Japanese, abort, retry and ignore")
            << TextLanguage::Japanese << "abort retry ignore" << L{"中止", "再試行", "無視"};
        QTest::newRow("Japanese, save file") << TextLanguage::Japanese << "save file" << L{"保存(S)", "キャンセル"};
    }

    void dialogButtons()
    {
        QFETCH(TextLanguage, language);
        QFETCH(QString, dialog);
        QFETCH(QStringList, expected);
        const SavedProgramState saved;
        modMain::setTextLanguage(language);
        const ToolkitTranslation translation;
        QCOMPARE(translation.installed(), language == TextLanguage::Japanese);

        const QString text = QStringLiteral("A question");
        std::function<void()> ask;
        if (dialog == QLatin1String("yes no"))
            ask = [&text] { dialogs::messageBox(text, dialogs::Buttons::YesNo, dialogs::Icon::Question); };
        else if (dialog == QLatin1String("ok cancel"))
            ask = [&text] { dialogs::messageBox(text, dialogs::Buttons::OkCancel); };
        else if (dialog == QLatin1String("abort retry ignore"))
            ask = [&text] { dialogs::messageBox(text, dialogs::Buttons::AbortRetryIgnore); };
        else
            ask = [] {
                dialogs::saveFileName(nullptr, QStringLiteral("Save"), QDir::tempPath(), QStringLiteral("CSV|*.csv"));
            };
        expected.sort();
        QCOMPARE(buttonTexts(ask), expected);
    }

    // The toolkit speaks English again once the translation goes.
    void translationGoesWithItsObject()
    {
        const SavedProgramState saved;
        modMain::setTextLanguage(TextLanguage::Japanese);
        {
            const ToolkitTranslation translation;
            QVERIFY(translation.installed());
        }
        const auto ask = [] { dialogs::messageBox(QStringLiteral("A question"), dialogs::Buttons::YesNo); };
        QCOMPARE(buttonTexts(ask), (QStringList{"No", "Yes"}));
    }
};

KV_TEST_MAIN(tst_ToolkitTranslation)
#include "tst_toolkittranslation.moc"
