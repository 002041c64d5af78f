#include "platform/dialogs.h"

#include "platform/DialogMemory.h"
#include "platform/MessageText.h"
#include "platform/UserInput.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <utility>

namespace dialogs {

namespace {

Script *s_script = nullptr;
// The passing notices shown and not yet closed, or their stand-ins under a Script.
QList<QPointer<QWidget>> s_passingNotices;

// What is asked next stands in front alone: the passing notices give way to it.
void closePassingNotices()
{
    for (const QPointer<QWidget> &notice : std::exchange(s_passingNotices, {}))
        if (notice)
            notice->close();
}

// What a passing notice is under a Script: a window over `parent` that is never on screen, open
// until it is closed, with the notice's text.
QWidget *passingNoticeStandIn(const QString &text, QWidget *parent)
{
    auto *standIn = new QWidget(parent, Qt::Window);
    standIn->setAttribute(Qt::WA_DontShowOnScreen);
    standIn->setAttribute(Qt::WA_DeleteOnClose);
    standIn->setProperty("text", text);
    standIn->show();
    return standIn;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer firstAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Ok;
    case Buttons::AbortRetryIgnore: return Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Yes;
    case Buttons::RetryCancel: return Retry;
    }
    return Ok;
}

Answer toAnswer(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Cancel: return Cancel;
    case QMessageBox::Abort: return Abort;
    case QMessageBox::Retry: return Retry;
    case QMessageBox::Ignore: return Ignore;
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return Cancel;
    }
}

QMessageBox::Icon messageIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// One Qt name filter per entry of the program's filter.
QStringList qtFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.trimmed().split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString caption = parts.at(i).trimmed();
        // A caption that already names its patterns keeps them; Qt reads the last parenthesis.
        if (!caption.contains(QLatin1Char('(')))
            caption += QStringLiteral(" (%1)").arg(patterns);
        filters << caption;
    }
    return filters;
}

// The dialog opens in the folder `initialPath` names, or in the folder of the file it names, that
// file's name then offered; where that folder is missing, in the folder the dialogs were last in.
void openAt(QFileDialog &dialog, const QString &initialPath)
{
    if (initialPath.isEmpty())
        return;
    const QFileInfo initial(initialPath);
    if (initial.isDir()) {
        dialog.setDirectory(initial.absoluteFilePath());
        return;
    }
    if (QFileInfo(initial.absolutePath()).isDir())
        dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
}

FileChoice fileDialog(Request::Kind kind, QWidget *parent, const QString &title, const QString &initialPath,
                      const QString &filter, int filterIndex, QFileDialog::Options options = {})
{
    closePassingNotices();
    if (s_script) {
        Request request;
        request.kind = kind;
        request.title = title;
        request.text = initialPath;
        request.filter = filter;
        request.filterIndex = filterIndex;
        request.parent = parent;
        const QVariant answer = s_script->take(request);
        if (answer.typeId() == QMetaType::QVariantList) {
            const QVariantList pair = answer.toList();
            return {pair.value(0).toString(), pair.value(1).toInt()};
        }
        return {answer.toString(), filterIndex};
    }
    const QStringList filters = qtFilters(filter);
    QFileDialog dialog(parent, title);
    // What the file dialogs remember (the toolkit keeps nothing of its own), then where this one opens.
    dialog.restoreState(dialogmemory::FileDialogState());
    dialog.setAcceptMode(kind == Request::Kind::OpenFile ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == Request::Kind::OpenFile ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOptions(options);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    openAt(dialog, initialPath);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    dialogmemory::RememberFileDialog(dialog.saveState());
    const int chosenFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return {chosen ? dialog.selectedFiles().value(0) : QString(), chosenFilter > 0 ? chosenFilter : filterIndex};
}

} // namespace

Script::Script() : m_previous(s_script)
{
    s_script = this;
}

Script::~Script()
{
    s_script = m_previous;
}

QStringList Script::noticesUp() const
{
    QStringList texts;
    for (const QPointer<QWidget> &notice : s_passingNotices)
        if (notice && notice->isVisible())
            texts << notice->property("text").toString();
    return texts;
}

QList<Request> Script::messages() const
{
    QList<Request> result;
    for (const Request &r : m_requests)
        if (r.kind == Request::Kind::Message)
            result.append(r);
    return result;
}

QVariant Script::take(const Request &request)
{
    m_requests.append(request);
    if (m_whileAsked && !m_looking) {
        const QScopedValueRollback looking(m_looking, true);
        m_whileAsked(request);
    }
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

namespace {

QVariant scriptedMessage(const QString &text, Buttons buttons, Icon icon, const QString &title, QWidget *parent)
{
    Request request;
    request.kind = Request::Kind::Message;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.parent = parent;
    return s_script->take(request);
}

// A message box is as narrow as its text and buttons, and the window manager cuts a title wider
// than that ("Dele...mples"): the box is made wide enough for its title, with room for the title
// bar's own buttons beside it.
void makeRoomForTitle(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleBarButtons = 6 * metrics.height();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + titleBarButtons;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), layout->rowCount(), 0, 1,
                    layout->columnCount());
}

} // namespace

Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title, QWidget *parent)
{
    closePassingNotices();
    if (s_script) {
        const QVariant answer = scriptedMessage(text, buttons, icon, title, parent);
        return answer.isValid() ? static_cast<Answer>(answer.toInt()) : firstAnswer(buttons);
    }
    QMessageBox box(messageIcon(icon), title, text, standardButtons(buttons), parent);
    makeRoomForTitle(box);
    messagetext::ShowIn(box);
    return toAnswer(box.exec());
}

namespace {

QMessageBox *shownNotice(const QString &text, Icon icon, const QString &title, QWidget *parent)
{
    auto *box = new QMessageBox(messageIcon(icon), title, text, QMessageBox::Ok, parent);
    makeRoomForTitle(*box);
    messagetext::ShowIn(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

} // namespace

QWidget *notify(const QString &text, Icon icon, const QString &title, QWidget *parent)
{
    closePassingNotices();
    if (s_script) {
        scriptedMessage(text, Buttons::Ok, icon, title, parent);
        return nullptr;
    }
    return shownNotice(text, icon, title, parent);
}

QWidget *passingNotice(const QString &text, Icon icon, const QString &title, QWidget *parent)
{
    closePassingNotices();
    QWidget *notice = nullptr;
    if (s_script) {
        scriptedMessage(text, Buttons::Ok, icon, title, parent);
        notice = passingNoticeStandIn(text, parent);
    } else {
        notice = shownNotice(text, icon, title, parent);
        notice->raise();
        notice->activateWindow();
    }
    userinput::takesInputWhileWaiting(*notice);
    s_passingNotices << notice;
    return notice;
}

QString qtFilter(const QString &pipeFilter)
{
    return qtFilters(pipeFilter).join(QStringLiteral(";;"));
}

QString openFileName(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                     int filterIndex)
{
    return fileDialog(Request::Kind::OpenFile, parent, title, initialPath, filter, filterIndex).path;
}

QString saveFileName(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                     int filterIndex)
{
    return fileDialog(Request::Kind::SaveFile, parent, title, initialPath, filter, filterIndex).path;
}

FileChoice saveFileChoice(QWidget *parent, const QString &title, const QString &initialPath, const QString &filter,
                          int filterIndex)
{
    return fileDialog(Request::Kind::SaveFile, parent, title, initialPath, filter, filterIndex,
                      QFileDialog::DontConfirmOverwrite);
}

namespace {

bool offers(const FontSizes &sizes, double points)
{
    return points >= sizes.least && points <= sizes.most;
}

// The font dialog, its size list cut to the sizes offered and its OK refusing any other size.
class SizeLimitedFontDialog : public QFontDialog
{
public:
    SizeLimitedFontDialog(const QFont &initial, const FontSizes &sizes, QWidget *parent)
        : QFontDialog(initial, parent), m_sizes(sizes)
    {
        if (QListView *list = sizeList()) {
            // The dialog fills its size list anew for each family and style it shows.
            connect(list->model(), &QAbstractItemModel::modelReset, this, [this, list] { hideOtherSizes(*list); });
            hideOtherSizes(*list);
        }
    }

    void done(int result) override
    {
        if (result == Accepted && !offers(m_sizes, typedSize())) {
            messageBox(m_sizes.refusal, Buttons::Ok, Icon::Exclamation, m_sizes.title, this);
            return;
        }
        QFontDialog::done(result);
    }

private:
    // The size in the dialog's size box as the user typed it, 0 for one that is no number (an
    // empty box): the dialog's own font falls back to a size of its choosing for what it cannot
    // take, which is not the user's choice.
    double typedSize() const
    {
        for (const QLineEdit *box : findChildren<QLineEdit *>()) {
            if (qobject_cast<const QIntValidator *>(box->validator()))
                return box->locale().toDouble(box->text().trimmed());
        }
        return currentFont().pointSizeF();
    }

    // The list of the dialog whose every entry is a size in points.
    QListView *sizeList() const
    {
        for (QListView *list : findChildren<QListView *>()) {
            const QAbstractItemModel *model = list->model();
            bool sizes = model && model->rowCount() > 0;
            for (int row = 0; sizes && row < model->rowCount(); ++row)
                model->index(row, 0).data().toString().toInt(&sizes);
            if (sizes)
                return list;
        }
        return nullptr;
    }

    void hideOtherSizes(QListView &list) const
    {
        const QAbstractItemModel &model = *list.model();
        for (int row = 0; row < model.rowCount(); ++row)
            list.setRowHidden(row, !offers(m_sizes, model.index(row, 0).data().toString().toDouble()));
    }

    FontSizes m_sizes;
};

} // namespace

std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial, const FontSizes &sizes)
{
    closePassingNotices();
    if (s_script) {
        Request request{Request::Kind::Font, {}, initial.toString(), {}, {}, {}};
        request.parent = parent;
        for (;;) {
            const QVariant answer = s_script->take(request);
            if (!answer.canConvert<QFont>() || !answer.isValid())
                return std::nullopt;
            const QFont chosen = answer.value<QFont>();
            if (offers(sizes, chosen.pointSizeF()))
                return chosen;
            scriptedMessage(sizes.refusal, Buttons::Ok, Icon::Exclamation, sizes.title, parent);
        }
    }
    SizeLimitedFontDialog dialog(initial, sizes, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial)
{
    closePassingNotices();
    if (s_script) {
        Request request{Request::Kind::Colour, {}, initial.name(), {}, {}, {}};
        request.parent = parent;
        const QVariant answer = s_script->take(request);
        if (answer.isValid() && answer.canConvert<QColor>())
            return answer.value<QColor>();
        return std::nullopt;
    }
    const QColor colour = QColorDialog::getColor(initial, parent);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

QVariant ownDialog(const Request &request, const std::function<QVariant()> &show)
{
    closePassingNotices();
    return s_script ? s_script->take(request) : show();
}

} // namespace dialogs
