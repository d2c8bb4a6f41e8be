#include "platform/picture/PictureHelper.h"

#include "platform/Log.h"
#include "platform/Module.h"
#include "platform/picture/PictureWork.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace sw::PictureHelper {

namespace {

constexpr int kMostSlots = 4;
// A helper that has not said it is ready within this much work is not started.
constexpr double kStartSeconds = 10;
// Beyond a request's seconds, the work after which its helper is ended here: its own timer
// and the kernel's limit behind it (PictureHelperMain.cpp) end it sooner unless a reader
// keeps their signals from it.
constexpr double kPastBoundSeconds = 4;
// A helper that neither works nor can for this long (no thread of it running, nor waiting
// for the processor or the disk: blocked, or stopped) is ended.
constexpr double kStallSeconds = 30;
// How often a helper's work is looked at while its answer is awaited.
constexpr int kWatchMilliseconds = 100;
// A helper asked nothing for this long is ended, as the desktop's thumbnailers
// end: each holds some 34 MiB of libraries and pictures that an idle program
// has no use for, while pictures asked as the user works find theirs warm.
constexpr double kIdleSeconds = 30;
// How often, at most, idle helpers are looked for.
constexpr double kLookSeconds = 5;

using Clock = std::chrono::steady_clock;

struct Slot
{
    std::mutex mutex; // held by a session
    pid_t pid = 0;
    Clock::time_point lastUsed; // when its last session ended
    int socket = -1;
    bool ready = false; // it said so
    bool ahead = false; // started ahead of its first picture, and asked nothing since
    quint64 generation = 0;
    std::atomic<int> pictures{0};
    Serve inProcess;
    std::mutex closingMutex;
    quint64 closingGeneration = 0;
    std::vector<quint64> closing;
};

std::mutex g_inProcessMutex;
std::function<Serve()> g_makeServer;
std::atomic<bool> g_inProcess{false};
std::mutex g_failureMutex;
QString g_lastFailure;
std::atomic<int> g_started{0};
std::atomic<int> g_requests{0};
std::atomic<int> g_mainThreadRequests{0};
std::atomic<int> g_alive{0};
std::atomic<double> g_stallSeconds{kStallSeconds};
std::atomic<quint64> g_nextId{1};

std::array<Slot, kMostSlots>& allSlots()
{
    // Never destroyed: pictures of static lifetime may still close at exit.
    static auto* all = new std::array<Slot, kMostSlots>;
    return *all;
}

// What wakes the thread that ends idle helpers.
struct Reaper
{
    std::mutex mutex;
    std::condition_variable wake; // a helper started, one started ahead was asked, or the bound changed
    double idleSeconds = kIdleSeconds;
    int ahead = 0; // helpers started ahead and not yet asked, which idleness does not end
};

Reaper& reaper()
{
    // Never destroyed: its thread waits on it until the process ends.
    static auto* one = new Reaper;
    return *one;
}

// Whether the slot's helper is one started ahead and not yet asked. The slot is held.
void markAhead(Slot& slot, bool ahead)
{
    if (slot.ahead == ahead)
        return;
    slot.ahead = ahead;
    {
        const std::lock_guard lock(reaper().mutex);
        reaper().ahead += ahead ? 1 : -1;
    }
    reaper().wake.notify_one();
}

// The program's environment, drawing off screen, keeping few allocator arenas
// (each takes 64 MB of the address space the helper is allowed), and drawing
// SVG filters on one thread: a request's work is the process's CPU time, and
// librsvg's threads spent twice the time of one on a chain of blurs.
std::vector<QByteArray> helperEnvironment()
{
    const QByteArrayList ours = {"QT_QPA_PLATFORM=offscreen", "MALLOC_ARENA_MAX=2", "RAYON_NUM_THREADS=1"};
    std::vector<QByteArray> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray variable(*entry);
        if (std::none_of(ours.begin(), ours.end(), [&](const QByteArray& set) {
                return variable.startsWith(set.left(set.indexOf('=') + 1));
            }))
            result.push_back(variable);
    }
    result.insert(result.end(), ours.begin(), ours.end());
    return result;
}

// Why a helper is ended.
enum class End {
    Gone,    // its socket closed: it ended, and its status says why
    Broken,  // it lives, but what it said is no answer, or it cannot be asked
    Overran, // its work went past its bound, and it lives on
    Stalled, // it neither worked nor could for kStallSeconds
    Stopped, // the user's Stop
};

// Whether the helper's end of the socket has closed (it ended, or is ending).
bool peerGone(int socket)
{
    pollfd wait{.fd = socket, .events = POLLRDHUP, .revents = 0};
    return ::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

// Ends the slot's helper and returns the status it ended with. It is killed
// first whatever the reason: one that lives on (its answer unreadable, its
// socket closed by a library) would keep the wait forever, and one already
// ending keeps the status it ends with.
int endHelper(Slot& slot)
{
    if (slot.socket >= 0)
        ::close(slot.socket);
    slot.socket = -1;
    int status = 0;
    if (slot.pid > 0) {
        ::kill(slot.pid, SIGKILL);
        while (::waitpid(slot.pid, &status, 0) < 0 && errno == EINTR) {
        }
        --g_alive;
    }
    slot.pid = 0;
    markAhead(slot, false);
    return status;
}

// How the helper ended.
PictureHelper::Answer ended(Slot& slot, End end, const QString& broken = {})
{
    PictureHelper::Answer answer;
    const int status = endHelper(slot);
    const bool ownBound = (WIFEXITED(status) && WEXITSTATUS(status) == PictureProtocol::kOverran) ||
                          (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU);
    // SIGKILL, when it was not ours, is RLIMIT_CPU's hard limit or the kernel short of memory.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (end == End::Stopped) {
        answer.outcome = Outcome::Stopped;
    } else if (ownBound || (killed && end == End::Gone) || end == End::Overran) {
        answer.outcome = Outcome::Overran;
    } else if (end == End::Stalled) {
        answer.outcome = Outcome::Stalled;
        answer.why = broken;
    } else if (end == End::Broken) {
        answer.outcome = Outcome::Failed;
        answer.why = broken;
    } else {
        answer.outcome = Outcome::Failed;
        answer.why = WIFSIGNALED(status)
                         ? QStringLiteral("the picture helper ended on signal %1").arg(WTERMSIG(status))
                         : QStringLiteral("the picture helper ended with status %1")
                               .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        const std::lock_guard lock(g_failureMutex);
        g_lastFailure = answer.why;
    }
    return answer;
}

// Ends the helpers idle past their bound, in silence: no request is answered
// by it, and their pictures are opened again in the next helper, as after any
// end. Ended here rather than by themselves: a slot a session holds is passed
// over, so a request is never written to a helper that is ending, and one
// under way, however long, is never taken for idleness. A helper started ahead
// waits for its first picture however long, and this thread sleeps meanwhile.
[[noreturn]] void endIdleHelpers()
{
    Reaper& wakes = reaper();
    std::unique_lock lock(wakes.mutex);
    for (;;) {
        wakes.wake.wait(lock, [&wakes] { return g_alive > wakes.ahead; });
        const double idleSeconds = wakes.idleSeconds;
        lock.unlock();
        const auto idle = std::chrono::duration<double>(idleSeconds);
        for (Slot& slot : allSlots()) {
            const std::unique_lock busy(slot.mutex, std::try_to_lock);
            if (busy.owns_lock() && slot.pid > 0 && !slot.ahead && Clock::now() - slot.lastUsed >= idle)
                endHelper(slot);
        }
        lock.lock();
        wakes.wake.wait_for(lock,
                            std::chrono::duration<double>(std::clamp(idleSeconds / 4, 0.01, kLookSeconds)));
    }
}

bool start(Slot& slot, QString* why)
{
    static const std::vector<QByteArray> environment = helperEnvironment();
    const QByteArray program = QFile::encodeName(Module::path(PictureProtocol::kProgram));
    int sockets[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        *why = QStringLiteral("the picture helper cannot be started: %1")
                   .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // The helper's end becomes its socket descriptor; one that is that number already would keep its
    // close-on-exec mark.
    if (sockets[1] == PictureProtocol::kSocket) {
        const int moved = ::fcntl(sockets[1], F_DUPFD_CLOEXEC, PictureProtocol::kSocket + 1);
        ::close(sockets[1]);
        sockets[1] = moved;
    }
    std::vector<char*> envp;
    for (const QByteArray& variable : environment)
        envp.push_back(const_cast<char*>(variable.constData()));
    envp.push_back(nullptr);
    // Its parent's id: a helper whose parent has gone before it could ask to go with it ends at once.
    QByteArray parent = QByteArray::number(qint64(::getpid()));
    char* argv[] = {const_cast<char*>(program.constData()), parent.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, sockets[1], PictureProtocol::kSocket);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, PictureProtocol::kSocket + 1);
    pid_t pid = 0;
    const int failure = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (failure != 0) {
        ::close(sockets[0]);
        *why = QStringLiteral("the picture helper %1 cannot be started: %2")
                   .arg(QFile::decodeName(program), QString::fromLocal8Bit(strerror(failure)));
        return false;
    }
    slot.pid = pid;
    slot.socket = sockets[0];
    slot.ready = false;
    ++g_started;
    // Detached: it waits for helpers until the process ends, and holds nothing that ending it would free.
    // A process that cannot start it keeps its helpers: asked again with the next helper.
    static std::once_flag reaping;
    try {
        std::call_once(reaping, [] { std::thread(&endIdleHelpers).detach(); });
    } catch (const std::system_error&) {
        SW_LOG() << "Idle picture helpers are not ended: no thread can be started for it";
    }
    {
        const std::lock_guard lock(reaper().mutex);
        ++g_alive;
    }
    reaper().wake.notify_one();
    return true;
}

// The seconds of work the process has done, all its threads' together; none when it cannot be told.
std::optional<double> cpuSecondsOf(pid_t pid)
{
    clockid_t clock{};
    timespec spent{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &spent) != 0)
        return std::nullopt;
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// Whether a thread of the process runs or waits to: for the processor (R) or the disk (D),
// which a machine busy or short of memory makes long. Sleeping on anything else, or stopped,
// it does nothing until something outside its work wakes it.
bool runnable(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + u'/' + task + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses, which may hold anything: the state.
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state > 1 && state < line.size() && (line[state] == 'R' || line[state] == 'D'))
            return true;
    }
    return false;
}

// A helper's work while its answer is awaited, told by the kernel: what ends it is the work
// it did, never the clock, so that a machine however busy only makes it later.
class Watch
{
public:
    enum class Verdict { Working, Overran, Stalled };

    // Past `seconds` of work from now on, it is ended.
    Watch(pid_t pid, double seconds)
        : m_pid(pid), m_seconds(seconds), m_began(cpuSecondsOf(pid)), m_lastSpent(m_began.value_or(0)),
          m_lastWorked(Clock::now())
    {
    }

    Verdict look()
    {
        const std::optional<double> spent = cpuSecondsOf(m_pid);
        // Gone already: its socket says how it ended.
        if (!spent)
            return Verdict::Working;
        if (!m_began)
            m_began = spent;
        if (*spent - *m_began > m_seconds)
            return Verdict::Overran;
        const Clock::time_point now = Clock::now();
        if (*spent != m_lastSpent || runnable(m_pid)) {
            m_lastSpent = *spent;
            m_lastWorked = now;
            return Verdict::Working;
        }
        return now - m_lastWorked >= std::chrono::duration<double>(m_stallSeconds) ? Verdict::Stalled
                                                                                   : Verdict::Working;
    }

    QString stalled() const
    {
        return QStringLiteral("the picture helper stopped responding: for %1 s it did no work and waited for "
                              "neither the processor nor the disk")
            .arg(m_stallSeconds);
    }

private:
    pid_t m_pid;
    double m_seconds;
    double m_stallSeconds = g_stallSeconds;
    std::optional<double> m_began;
    double m_lastSpent = 0;
    Clock::time_point m_lastWorked;
};

enum class Awaited { Ready, Overran, Stalled, Stopped };

// Until the helper's answer begins to come, its work ends it, or the request is stopped.
Awaited awaitAnswer(int socket, Watch& watch, const std::function<bool()>& stopped)
{
    for (;;) {
        if (stopped && stopped())
            return Awaited::Stopped;
        pollfd wait{.fd = socket, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&wait, 1, kWatchMilliseconds);
        if (ready > 0)
            return Awaited::Ready;
        if (ready < 0 && errno != EINTR)
            return Awaited::Ready; // the read says what became of the helper
        switch (watch.look()) {
        case Watch::Verdict::Working:
            break;
        case Watch::Verdict::Overran:
            return Awaited::Overran;
        case Watch::Verdict::Stalled:
            return Awaited::Stalled;
        }
    }
}

// What remains of a frame begun: the writes of a helper whose work is done, which nothing
// but a stall keeps from coming.
QDeadlineTimer restOfAFrame()
{
    return QDeadlineTimer(qint64(g_stallSeconds * 1000));
}

// A helper started says it is ready before it is asked anything.
bool awaitReady(Slot& slot, QString* why)
{
    if (slot.ready)
        return true;
    QByteArray ready;
    int pixels = -1;
    Watch watch(slot.pid, kStartSeconds);
    const Awaited awaited = awaitAnswer(slot.socket, watch, {});
    if (awaited != Awaited::Ready ||
        !PictureProtocol::readFrame(slot.socket, &ready, &pixels, restOfAFrame()) || pixels >= 0 ||
        ready.size() != PictureProtocol::kReadyBytes) {
        if (pixels >= 0)
            ::close(pixels);
        ended(slot, End::Broken);
        *why = QStringLiteral("the picture helper %1 did not start")
                   .arg(Module::path(PictureProtocol::kProgram));
        return false;
    }
    slot.ready = true;
    ++slot.generation;
    return true;
}

} // namespace

Answer missing()
{
    return {.outcome = Outcome::Missing, .why = QStringLiteral("the picture helper cannot be started")};
}

double Budget::firstLook(qint64 bytes)
{
    return std::min(kFirstLookSeconds + 2.0 * double(bytes) / (1024 * 1024), kMostSeconds);
}

double Budget::drawing(qint64 bytes)
{
    return std::min(kDrawingSeconds + 4.0 * double(bytes) / (1024 * 1024), kMostSeconds);
}

int count()
{
    static const int count = std::clamp(QThread::idealThreadCount(), 2, kMostSlots);
    return count;
}

int leastBusySlot()
{
    int best = 0;
    for (int slot = 1; slot < count(); ++slot)
        if (allSlots()[slot].pictures < allSlots()[best].pictures)
            best = slot;
    return best;
}

Session::Session(int slot) : m_slot(slot)
{
    allSlots()[m_slot].mutex.lock();
}

Session::~Session()
{
    Slot& slot = allSlots()[m_slot];
    slot.lastUsed = Clock::now();
    slot.mutex.unlock();
}

namespace {

// Which helper of the slot answers; starts one if none runs. 0 when none can be started.
quint64 generationOf(Slot& slot)
{
    // No helper's: a picture opened by one is opened again in this process.
    if (g_inProcess)
        return ~quint64(0);
    QString why;
    if ((slot.pid == 0 && !start(slot, &why)) || !awaitReady(slot, &why)) {
        SW_LOG() << why;
        return 0;
    }
    return slot.generation;
}

// Session::calls, on the slot held.
std::vector<Answer> callsTo(Slot& slot, const std::vector<PictureProtocol::Request>& requests,
                            const std::function<bool()>& stopped)
{
    std::vector<Answer> answers(requests.size());
    if (PictureWork::onMainThread())
        g_mainThreadRequests += int(requests.size());
    // Stopped while it waited for the slot: no helper is started only to be ended.
    if (stopped && stopped()) {
        std::fill(answers.begin(), answers.end(), Answer{.outcome = Outcome::Stopped});
        return answers;
    }
    if (g_inProcess) {
        if (!slot.inProcess) {
            const std::lock_guard lock(g_inProcessMutex);
            slot.inProcess = g_makeServer();
        }
        std::vector<quint64> closing;
        {
            const std::lock_guard lock(slot.closingMutex);
            closing.swap(slot.closing);
        }
        for (const quint64 id : closing)
            slot.inProcess({.op = PictureProtocol::Op::Close, .id = id});
        for (size_t i = 0; i < requests.size(); ++i) {
            answers[i].outcome = Outcome::Answered;
            answers[i].reply = slot.inProcess(requests[i]);
        }
        return answers;
    }
    if (generationOf(slot) == 0) {
        std::fill(answers.begin(), answers.end(), missing());
        return answers;
    }
    // Asked now: the idle rule applies to it from this session's end.
    markAhead(slot, false);
    std::vector<quint64> closing;
    {
        const std::lock_guard lock(slot.closingMutex);
        if (slot.closingGeneration == slot.generation)
            closing.swap(slot.closing);
        slot.closing.clear();
    }
    for (const quint64 id : closing)
        PictureProtocol::writeFrame(slot.socket,
                                    PictureProtocol::encode({.op = PictureProtocol::Op::Close, .id = id}));
    // All are sent before the first answer is read: the helper works on the
    // next while this side reads the one before.
    for (const PictureProtocol::Request& request : requests) {
        ++g_requests;
        if (!PictureProtocol::writeFrame(slot.socket, PictureProtocol::encode(request))) {
            const Answer end =
                peerGone(slot.socket)
                    ? ended(slot, End::Gone)
                    : ended(slot, End::Broken, QStringLiteral("the picture helper cannot be asked"));
            std::fill(answers.begin(), answers.end(), end);
            return answers;
        }
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        Answer& answer = answers[i];
        if (requests[i].op == PictureProtocol::Op::Close) {
            answer.outcome = Outcome::Answered;
            continue;
        }
        Watch watch(slot.pid, requests[i].seconds + kPastBoundSeconds);
        QByteArray message;
        int pixels = -1;
        std::optional<PictureProtocol::Reply> reply;
        const Awaited awaited = awaitAnswer(slot.socket, watch, stopped);
        const QString unreadable = QStringLiteral("the picture helper's answer cannot be read");
        if (awaited == Awaited::Stopped) {
            answer = ended(slot, End::Stopped);
        } else if (awaited == Awaited::Overran) {
            answer = ended(slot, End::Overran);
        } else if (awaited == Awaited::Stalled) {
            answer = ended(slot, End::Stalled, watch.stalled());
        } else if (const QDeadlineTimer rest = restOfAFrame();
                   PictureProtocol::readFrame(slot.socket, &message, &pixels, rest)) {
            reply = PictureProtocol::decodeReply(message, pixels);
            if (pixels >= 0)
                ::close(pixels);
            if (!reply)
                answer = ended(slot, End::Broken, unreadable);
        } else if (peerGone(slot.socket)) {
            answer = ended(slot, End::Gone);
        } else if (rest.hasExpired()) {
            answer =
                ended(slot, End::Stalled,
                      QStringLiteral("the picture helper stopped responding in the middle of its answer"));
        } else {
            answer = ended(slot, End::Broken, unreadable);
        }
        if (!reply) {
            std::fill(answers.begin() + qsizetype(i) + 1, answers.end(), answer);
            return answers;
        }
        answer.outcome = Outcome::Answered;
        answer.reply = std::move(*reply);
    }
    return answers;
}

} // namespace

quint64 Session::generation()
{
    return generationOf(allSlots()[m_slot]);
}

Answer Session::call(const PictureProtocol::Request& request)
{
    return calls({request}).front();
}

std::vector<Answer> Session::calls(const std::vector<PictureProtocol::Request>& requests,
                                   const std::function<bool()>& stopped)
{
    return callsTo(allSlots()[m_slot], requests, stopped);
}

bool startAhead()
{
    if (g_inProcess)
        return false;
    Slot& slot = allSlots()[leastBusySlot()];
    const std::unique_lock busy(slot.mutex, std::try_to_lock);
    // Its helper runs, or is being started for a picture: nothing to start ahead of.
    if (!busy.owns_lock() || slot.pid > 0)
        return false;
    const Answer loaded =
        callsTo(slot, {{.op = PictureProtocol::Op::LoadReaders, .seconds = kStartSeconds}}, {}).front();
    slot.lastUsed = Clock::now();
    if (loaded.outcome != Outcome::Answered || !loaded.reply.done) {
        const QString why = loaded.outcome == Outcome::Answered ? loaded.reply.reason
                            : loaded.why.isEmpty()              ? QStringLiteral("the picture helper ended")
                                                                : loaded.why;
        SW_LOG() << "No picture helper was started ahead of the first picture:" << why;
        return false;
    }
    markAhead(slot, true);
    return true;
}

void closeLater(int slot, quint64 generation, quint64 id)
{
    Slot& at = allSlots()[slot];
    const std::lock_guard lock(at.closingMutex);
    if (at.closingGeneration != generation) {
        at.closing.clear();
        at.closingGeneration = generation;
    }
    at.closing.push_back(id);
}

quint64 newPictureId()
{
    return g_nextId++;
}

void bind(int slot, int change)
{
    allSlots()[slot].pictures += change;
}

void setInProcess(std::function<Serve()> makeServer)
{
    const std::lock_guard lock(g_inProcessMutex);
    g_makeServer = std::move(makeServer);
    // A slot's server, once made, keeps its pictures for the next round of a pair.
    g_inProcess = bool(g_makeServer);
}

QString takeLastFailure()
{
    const std::lock_guard lock(g_failureMutex);
    return std::exchange(g_lastFailure, QString());
}

int started()
{
    return g_started;
}

int requests()
{
    return g_requests;
}

double setStallSeconds(double seconds)
{
    return g_stallSeconds.exchange(seconds);
}

int alive()
{
    return g_alive;
}

double setIdleSeconds(double seconds)
{
    double was = 0;
    {
        const std::lock_guard lock(reaper().mutex);
        was = std::exchange(reaper().idleSeconds, seconds);
    }
    reaper().wake.notify_one();
    return was;
}

int requestsFromMainThread()
{
    return g_mainThreadRequests;
}

} // namespace sw::PictureHelper
