// The main program of a fuzz target when it is not built with libFuzzer: it
// replays inputs and fresh mutations of them through LLVMFuzzerTestOneInput.
//
//   fuzz_<name> [--mutations N] [--random-seed S] [--timeout SECONDS] PATH...
//   fuzz_<name> --write-seeds FOLDER
//
// PATH is an input file or a folder of them. The target's own seeds are always
// replayed too. Then N mutations (bit flips, interesting bytes and 32-bit
// values, cuts, removed, inserted and doubled pieces) of the inputs are run,
// made by a generator started from S, so a run can be repeated exactly. An
// input that runs longer than the timeout ends the program with a message. The
// input that was running when a sanitizer report, a crash or a hang ended the
// program is written to "fuzz-crash-<name>.bin" in the current folder.
// --write-seeds writes the seeds into FOLDER, each named by its SHA-1.
#include "fuzztarget.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#if defined(ORVAK_SANITIZE)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

// The input being run, for the handlers that save it.
const QByteArray *g_current = nullptr;
char g_crashFile[512] = "fuzz-crash.bin";

// Async-signal-safe: open, write, close.
void saveCurrentInput()
{
    if (!g_current)
        return;
    const int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    qsizetype done = 0;
    while (done < g_current->size()) {
        const ssize_t n = ::write(fd, g_current->constData() + done, size_t(g_current->size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

void onFatalSignal(int signal)
{
    saveCurrentInput();
    if (signal == SIGALRM) {
        static const char message[] = "fuzz: an input ran longer than the timeout (hang)\n";
        [[maybe_unused]] const ssize_t n = ::write(2, message, sizeof message - 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal == SIGALRM ? SIGABRT : signal);
}

unsigned g_timeout = 10;

void runOne(const QByteArray &input)
{
    g_current = &input;
    ::alarm(g_timeout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()),
                           size_t(input.size()));
    ::alarm(0);
    g_current = nullptr;
}

// One change of the kinds damaged files show.
void mutateOnce(QByteArray &b, std::mt19937_64 &rng)
{
    const auto pick = [&rng](qsizetype n) { return n <= 0 ? 0 : qsizetype(rng() % quint64(n)); };
    static const quint8 bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x1A, '=', '\r', '\n', ';'};
    static const qint32 ints[] = {0, 1, -1, -2, 0x7FFFFFFF, qint32(0x80000000), 0x10000,
                                  255, 256, 42, 103, 177, 308, 12840};
    switch (rng() % 9) {
    case 0: // bit flip
        if (!b.isEmpty()) {
            const qsizetype at = pick(b.size());
            b[at] = char(quint8(b.at(at)) ^ quint8(1u << (rng() % 8)));
        }
        break;
    case 1: // interesting byte
        if (!b.isEmpty())
            b[pick(b.size())] = char(bytes[rng() % std::size(bytes)]);
        break;
    case 2: // interesting 32-bit value, little-endian
        if (b.size() >= 4) {
            const qint32 v = ints[rng() % std::size(ints)];
            std::memcpy(b.data() + pick(b.size() - 3), &v, 4);
        }
        break;
    case 3: // cut
        b.truncate(pick(b.size() + 1));
        break;
    case 4: // remove a piece
        if (!b.isEmpty()) {
            const qsizetype at = pick(b.size());
            b.remove(at, 1 + pick(qMin<qsizetype>(b.size() - at, 700)));
        }
        break;
    case 5: { // double a piece
        if (!b.isEmpty()) {
            const qsizetype at = pick(b.size());
            const QByteArray piece = b.mid(at, 1 + pick(qMin<qsizetype>(b.size() - at, 700)));
            b.insert(pick(b.size() + 1), piece);
        }
        break;
    }
    case 6: { // insert random bytes
        QByteArray piece(1 + pick(16), '\0');
        for (char &c : piece)
            c = char(rng());
        b.insert(pick(b.size() + 1), piece);
        break;
    }
    case 7: // append
        b.append(QByteArray(1 + pick(8), char(bytes[rng() % std::size(bytes)])));
        break;
    default: // random byte
        if (!b.isEmpty())
            b[pick(b.size())] = char(rng());
        break;
    }
}

bool readInputs(const QString &path, QList<QByteArray> *inputs)
{
    const QFileInfo info(path);
    QStringList files;
    if (info.isDir()) {
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
    } else {
        files << path;
    }
    for (const QString &name : std::as_const(files)) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fuzz: cannot read %s\n", qPrintable(name));
            return false;
        }
        inputs->append(f.readAll());
    }
    return true;
}

int writeSeeds(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "fuzz: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    for (const QByteArray &seed : fuzzSeeds()) {
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        QSaveFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(seed) != seed.size() || !f.commit()) {
            std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::snprintf(g_crashFile, sizeof g_crashFile, "fuzz-crash-%s.bin",
                  qPrintable(name.startsWith(u"fuzz_"_s) ? name.mid(5) : name));

    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == u"--write-seeds"_s)
        return writeSeeds(args.at(1));

    long mutations = 0;
    quint64 randomSeed = 1;
    QList<QByteArray> inputs;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = true;
        if (a == u"--mutations"_s && i + 1 < args.size()) {
            mutations = args.at(++i).toLong(&ok);
        } else if (a == u"--random-seed"_s && i + 1 < args.size()) {
            randomSeed = args.at(++i).toULongLong(&ok);
        } else if (a == u"--timeout"_s && i + 1 < args.size()) {
            g_timeout = args.at(++i).toUInt(&ok);
        } else if (a.startsWith(u"--"_s)) {
            ok = false;
        } else if (!readInputs(a, &inputs)) {
            return 2;
        }
        if (!ok || mutations < 0) {
            std::fprintf(stderr,
                         "usage: %s [--mutations N] [--random-seed S] [--timeout SECONDS] "
                         "PATH...\n       %s --write-seeds FOLDER\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    inputs += fuzzSeeds();

#if defined(ORVAK_SANITIZE)
    // The sanitizers catch crashes themselves and call back before they end.
    __sanitizer_set_death_callback(saveCurrentInput);
    std::signal(SIGALRM, onFatalSignal);
#else
    for (int s : {SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(s, onFatalSignal);
#endif

    for (const QByteArray &input : std::as_const(inputs))
        runOne(input);
    std::mt19937_64 rng(randomSeed);
    for (long k = 0; k < mutations && !inputs.isEmpty(); ++k) {
        QByteArray b = inputs.at(qsizetype(rng() % quint64(inputs.size())));
        const int changes = 1 + int(rng() % 4);
        for (int c = 0; c < changes; ++c)
            mutateOnce(b, rng);
        runOne(b);
    }
    std::printf("%s: %lld inputs and %ld mutations read\n", qPrintable(name),
                qint64(inputs.size()), mutations);
    return 0;
}
