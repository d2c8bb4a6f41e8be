// The picture helper: reads and draws the pictures from outside the program
// sends over its socket, one request at a time (PictureServer.h), each within
// the seconds of work the request names: a timer on the process's CPU time ends
// the helper past them, with RLIMIT_CPU behind it, and the address space is
// bounded, so that a picture that would run for ever, or take all memory, ends
// only this process (platform/picture/PictureHelper.h). The rules of its
// process are the protocol's (PictureProtocol.h).
#include "picturehelper/PictureServer.h"
#include "platform/picture/PictureProtocol.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <new>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTUREHELPER_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PICTUREHELPER_UNDER_ASAN
#endif

namespace {

using namespace sw::PictureProtocol;
// What the readers' libraries, the drawings (Image::kMaxRasterizedPixels) and
// the filters' intermediate pictures need, with room; beyond it, an
// allocation fails.
constexpr rlim_t kAddressSpace = rlim_t(2) * 1024 * 1024 * 1024;
// The reply is made within this much more work than the request's.
constexpr double kGraceSeconds = 0.25;

timer_t g_timer{};

void overran(int)
{
    ::_exit(kOverran);
}

void outOfMemory()
{
    ::_exit(kOverran);
}

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void bound()
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#if !defined(PICTUREHELPER_UNDER_ASAN)
    // The sanitizers' shadow memory takes terabytes of address space.
    const rlimit space{kAddressSpace, kAddressSpace};
    ::setrlimit(RLIMIT_AS, &space);
#endif
    std::set_new_handler(&outOfMemory);
    struct sigaction action
    {
    };
    action.sa_handler = &overran;
    ::sigaction(SIGRTMIN, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGRTMIN;
    ::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &g_timer);
}

// Gone with the program, also in the middle of a drawing: its end of the socket
// closes. (A parent-death signal would come when the thread that started the
// helper ends, and the catalogues' pool lets its threads go while their helpers serve on.)
void endWithTheProgram()
{
    std::thread([] {
        pollfd socket{.fd = kSocket, .events = POLLRDHUP, .revents = 0};
        int ready = 0;
        while ((ready = ::poll(&socket, 1, -1)) < 0 && errno == EINTR) {
        }
        if (ready > 0)
            ::_exit(kGone);
    }).detach();
}

void arm(double seconds)
{
    const double limit = std::max(0.0, seconds) + kGraceSeconds;
    itimerspec when{};
    when.it_value.tv_sec = time_t(limit);
    when.it_value.tv_nsec = long((limit - std::floor(limit)) * 1e9);
    ::timer_settime(g_timer, 0, &when, nullptr);
    // Behind the timer: the kernel's own limit, in whole seconds.
    rlimit cpu{};
    ::getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = rlim_t(std::ceil(cpuSeconds() + limit)) + 2;
    ::setrlimit(RLIMIT_CPU, &cpu);
}

void disarm()
{
    const itimerspec off{};
    ::timer_settime(g_timer, 0, &off, nullptr);
}

// The readers' own complaints about the pictures they are given (QtSvg's, the
// PDF reader's painter output) say nothing the program does not say itself;
// only the program's own log goes on to its error output.
void message(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QByteArrayView(context.category) == "sleevewright")
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A working folder that no longer exists: a name relative to it reaches nothing.
void leaveWorkingFolder()
{
    char folder[] = "/tmp/sw-picturehelper-XXXXXX";
    if (::mkdtemp(folder) && ::chdir(folder) == 0)
        ::rmdir(folder);
    else if (::chdir("/") != 0)
        ::_exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    bound();
    // The program that started it has gone already.
    if (argc < 2 || QByteArray(argv[1]).toLongLong() != qint64(::getppid()))
        return kGone;
    leaveWorkingFolder();
    endWithTheProgram();
    qInstallMessageHandler(&message);
    QGuiApplication application(argc, argv);
    sw::PictureServer server;
    if (!writeFrame(kSocket, QByteArray(kReadyBytes, '\0')))
        return kGone;
    QByteArray message;
    int pixels = -1;
    while (readFrame(kSocket, &message, &pixels)) {
        const std::optional<Request> request = decodeRequest(message);
        if (!request || pixels >= 0)
            return kBadRequest;
        message = QByteArray();
        const double began = cpuSeconds();
        arm(request->seconds);
        Reply reply = server.handle(*request);
        reply.spent = cpuSeconds() - began;
        if (request->op == Op::Close) {
            disarm();
            continue;
        }
        const int drawing = pixelFile(reply.image);
        disarm();
        const bool written = writeFrame(kSocket, encode(reply), drawing);
        if (drawing >= 0)
            ::close(drawing);
        if (!written)
            return kGone;
    }
    return kGone;
}
