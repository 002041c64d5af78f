#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

// Every message box and common dialog of the program goes through here, so that a test can
// answer them from a script and read what was asked.
namespace dialogs {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// The answer codes the program has always used.
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

Answer messageBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  const QString &title = QString(), QWidget *parent = nullptr);

// A message with an OK button that does not wait for the user: the caller goes on at once, as an
// operation that waits for the instrument must. Returns the box, which deletes itself when closed;
// null while a Script answers (it records the request as a message with an OK button).
QWidget *notify(const QString &text, Icon icon = Icon::None, const QString &title = QString(),
                QWidget *parent = nullptr);

// A notice that, like notify, does not wait for the user, and that gives way to whatever the program
// asks next through here (a message, a file dialog, a window of its own), so that one box stands in
// front at a time; its owner may close it before. It takes the keys (the window system makes it the
// active window) and its input during the waits for a held database: closing it changes nothing
// else. Returns the box, which deletes itself when closed; while a Script answers, a stand-in that is
// never on screen (it records the request as a message with an OK button, Script::noticesUp).
QWidget *passingNotice(const QString &text, Icon icon = Icon::None, const QString &title = QString(),
                       QWidget *parent = nullptr);

// File dialogs. The filter is written the program's way, "caption|pattern|caption|pattern", the
// patterns separated by ";"; filterIndex counts its entries from 1 and names the one selected when
// the dialog opens (the first when it names none). The result is the chosen path, empty when the
// user cancelled.
QString openFileName(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                     int filterIndex = 1);
QString saveFileName(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                     int filterIndex = 1);

// A save dialog that also tells which entry of its filter the user chose, and leaves the question
// about replacing an existing file to the caller. In a Script the answer is either a path (the
// entry offered stays chosen) or a QVariantList {path, entry}.
struct FileChoice
{
    QString path;        // empty when the user cancelled
    int filterIndex = 0; // the entry of the filter chosen, from 1
};
FileChoice saveFileChoice(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                          int filterIndex = 1);

// The sizes in points a font dialog offers, and the message (`refusal` under `title`) that refuses
// one typed outside them.
struct FontSizes
{
    int least = 1;
    int most = 512;
    QString refusal;
    QString title;
};
// The font dialog lists the sizes of `sizes` only. A size typed outside them is refused with its
// message over the dialog, which stays open for another choice (under a Script: the next queued
// answer is that choice). The result is the chosen font, none when the user cancelled.
std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial, const FontSizes &sizes);
std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial);

// "caption|*.csv|caption|*.txt" as a Qt name filter list.
QString qtFilter(const QString &pipeFilter);

// ---------------------------------------------------------------- test support

struct Request;

// A dialog that a unit of the program builds itself (the printer list): while a Script exists the
// request is recorded and answered from it (an invalid QVariant when nothing is queued), else
// `show` shows the dialog and gives its answer.
QVariant ownDialog(const Request &request, const std::function<QVariant()> &show);

struct Request
{
    enum class Kind { Message, OpenFile, SaveFile, Font, Colour, Printer, Window };
    Kind kind = Kind::Message;
    QString title;
    QString text;   // message text, or the initial path of a file dialog
    QString filter; // file dialogs
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int filterIndex = 0;        // file dialogs: the entry of the filter selected first, from 1
    QStringList choices{};      // a list to choose from (the printer list)
    int selected = -1;          // the entry of `choices` selected first; -1 none
    QPointer<QWidget> parent{}; // the window the dialog stands over; null for none
};

// While a Script exists, no dialog is shown: each request is recorded and answered with the next
// queued answer (a dialogs::Answer for a message box, a path for a file dialog, a QFont, a QColor,
// an index for the printer list, for a window of the program what the window is to do, as that
// window describes). With nothing queued, a message box answers with its first
// button (Ok, Abort, Yes or Retry) and every other dialog is cancelled.
class Script
{
public:
    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    void answer(const QVariant &answer) { m_answers.append(answer); }
    // Runs `look` each time a dialog is asked, before it is answered: a test looks at the windows
    // under the dialog, or lets the program (or the instrument) act while the dialog is up. A
    // dialog raised by what `look` does is answered from the queue without a look of its own.
    void whileAsked(std::function<void(const Request &)> look) { m_whileAsked = std::move(look); }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> messages() const;
    // The texts of the passing notices up now (passingNotice).
    QStringList noticesUp() const;
    void clear()
    {
        m_requests.clear();
        m_answers.clear();
    }

    // Used by the seam.
    QVariant take(const Request &request);

private:
    QList<QVariant> m_answers;
    QList<Request> m_requests;
    std::function<void(const Request &)> m_whileAsked;
    bool m_looking = false;
    Script *m_previous = nullptr;
};

} // namespace dialogs
