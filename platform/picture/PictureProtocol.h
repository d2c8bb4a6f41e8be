#pragma once
// What the program and its picture helper (PictureHelper.h) say to each other
// over their socket, and the rules of the helper's process: requests and
// replies, each a frame of a 4-byte length and the message. A reply is read as
// bytes from outside: its images and sizes are checked before they are used,
// its recordings before they are played (Recording.h).

#include "platform/picture/PictureKinds.h"
#include <QByteArray>

#include <QDeadlineTimer>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace sw::PictureProtocol {

enum class Op : quint8 {
    // The picture's bytes read: its size and, asked for, its first look, a small
    // drawing of it (the comparison size, PictureDifference); or a refusal.
    Open = 1,
    // The whole picture over these pixels, on transparent.
    Rasterize = 2,
    // A recording of its drawing in points that looks as its pixels do, if there is one.
    Vectors = 3,
    // The picture as a one-page PDF of its size, its look kept in vectors.
    Pdf = 4,
    // Forgotten; no reply.
    Close = 5,
    // The reader modules of every kind the helper reads loaded, no picture yet: a
    // helper started ahead of its first picture. A refusal names those that failed.
    LoadReaders = 6,
};

struct Request
{
    Op op = Op::Open;
    quint64 id = 0;                      // the picture, chosen by the program
    ImageKind kind = ImageKind::Unknown; // one the helper reads
    bool firstLook = false;              // Open: the first look is asked for
    QByteArray bytes;                    // Open: the picture as it came
    QSize pixels;                        // Rasterize
    double seconds = 0;                  // what the request may spend, in seconds of work
};

struct Reply
{
    bool done = false;
    QString reason;       // why not
    bool stopped = false; // a drawing stopped at its allowance
    double spent = 0;     // the seconds of work the request took
    QSizeF size;          // Open
    QImage image;         // Open: the first look; Rasterize: the drawing
    QByteArray data;      // Vectors: a Recording, empty for none; Pdf: the PDF
};

// A recording larger than this is no cheaper than the picture's pixels.
constexpr qint64 kMaxRecordingBytes = 64LL * 1024 * 1024;
// A picture whose first look asked its reader more often than this whether to
// stop (some 100,000 drawing operators) is not recorded: recorded, it would
// take a second and 16 MB.
constexpr qint64 kMaxRecordedChecks = 10'000;

// The refusal of a picture whose first look took more than its seconds of work.
QString tooMuchWork(ImageKind kind, double seconds);

QByteArray encode(const Request& request);
std::optional<Request> decodeRequest(const QByteArray& message);
// A reply's drawing travels in its message when small, else beside it in a
// sealed memory file (pixelFile); decoding maps that file read-only, and is
// refused for one that is not sealed or too short. The file stays the
// caller's to close.
QByteArray encode(const Reply& reply);
std::optional<Reply> decodeReply(const QByteArray& message, int pixels);
// The image's pixels in a sealed memory file; -1 when there are none, when
// they go in the message, or when it cannot be made.
int pixelFile(const QImage& image);

// A frame: a small header (the message's length, what travels in files) before
// the message; a large message, and a reply's pixels, go in memory files
// passed with it. Frames larger than this are refused.
constexpr qint64 kMaxFrameBytes = 320LL * 1024 * 1024;
// Writes and reads whole frames on a blocking socket; false when the other
// end has gone, the frame is refused, or (reading) the deadline has passed.
// A frame read with pixels hands their file over in *pixels (else -1).
bool writeFrame(int socket, const QByteArray& message, int pixels = -1);
bool readFrame(int socket, QByteArray* message, int* pixels,
               const QDeadlineTimer& deadline = QDeadlineTimer::Forever);

// ---- the helper's process
// The helper's executable, found as the modules are (Module::path).
constexpr const char* kProgram = "sw_picturehelper";
// The helper's end of the socket is its descriptor 3; its only argument is the
// program's process id, and a helper whose program has gone already ends at once.
constexpr int kSocket = 3;
// Its first frame, an empty message, says it is ready for requests.
constexpr qsizetype kReadyBytes = 0;

// How the helper ends.
enum Exit : int {
    kGone = 0,       // its program has gone (its socket closed), or was never there
    kSanitizer = 1,  // a sanitizer's report (the sanitizer builds, fuzzing)
    kBadRequest = 2, // a frame that is no request
    kOverran = 3,    // a request reached its bound of work or memory
};

} // namespace sw::PictureProtocol
