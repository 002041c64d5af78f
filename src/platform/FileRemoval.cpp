#include "platform/FileRemoval.h"

#include "platform/BesideWindow.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <future>
#include <system_error>
#include <vector>

namespace fileremoval {

namespace {

// The removals shared by the threads that make them: each takes the next file not yet taken.
class Removals
{
public:
    Removals(const QStringList &paths, std::atomic<qsizetype> &done)
        : m_paths(paths), m_done(done), m_stays(std::size_t(paths.size()), 0)
    {}

    // Removes files until none is left to take.
    void run()
    {
        for (qsizetype k = m_next++; k < m_paths.size(); k = m_next++) {
            const QString &path = m_paths[k];
            m_stays[std::size_t(k)] = !path.isEmpty() && !QFile::remove(path) && QFileInfo::exists(path);
            ++m_done;
        }
    }

    QStringList staying() const
    {
        QStringList left;
        for (qsizetype k = 0; k < m_paths.size(); ++k) {
            if (m_stays[std::size_t(k)])
                left << m_paths[k];
        }
        return left;
    }

private:
    const QStringList &m_paths;
    std::atomic<qsizetype> &m_done;
    std::atomic<qsizetype> m_next = 0;
    std::vector<char> m_stays; // each element written by the one thread that took its file
};

} // namespace

QStringList RemoveAll(const QStringList &paths, std::atomic<qsizetype> &done)
{
    Removals removals(paths, done);
    const qsizetype besides = std::min<qsizetype>(kSideBySide, paths.size() / kFilesPerRemover) - 1;
    std::vector<std::future<void>> removers;
    try {
        for (qsizetype k = 0; k < besides; ++k)
            removers.push_back(besidewindow::StartThread([&removals] { removals.run(); }));
    } catch (const std::system_error &) {
        // No more threads to be had: the ones there are, and this one, remove them all.
    }
    removals.run();
    for (std::future<void> &remover : removers)
        remover.wait();
    return removals.staying();
}

} // namespace fileremoval
