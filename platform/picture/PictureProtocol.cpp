/*
 * Turns requests and replies into bytes and back, and carries them as frames over a Unix socket. A
 * sender encodes a message, gets a file for a large drawing from pixelFile(), and passes both to
 * writeFrame(); the receiver's readFrame() yields the message and that file, which decodeReply()
 * joins again. Whether a drawing is inside the message is not written anywhere: both sides work it
 * out from its size with the same test. Decoders check marks, ranges and lengths before building a
 * result, and return nothing on a mismatch.
 */
#include "platform/picture/PictureProtocol.h"

#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include <QDataStream>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw::PictureProtocol {

namespace {

// Different marks keep a request from being decoded as a reply, and the other way round.
constexpr quint32 kRequestMark = 0x53575251; // "SWRQ"
constexpr quint32 kReplyMark = 0x53575250;   // "SWRP"

// Messages beyond this go in a memory file beside their frame, in one piece:
// through the socket they went a buffer at a time, each waking the other side.
constexpr qsizetype kInlineBytes = 160 * 1024;
// A drawing of no more bytes than this goes in its reply's message: a memory
// file costs more than the copy (a first look is 64 KiB).
constexpr qint64 kInlinePixelBytes = 128 * 1024;
// Marks in a frame's header.
constexpr quint32 kMessageInFile = 1;
// When both marks are set, the message's file comes first and the pixels' file second; writer and
// reader both count on that order.
constexpr quint32 kPixelsInFile = 2;
// What a file of pixels is sealed with before it is handed over: its size and
// contents stay as they are while the program reads them.
constexpr int kPixelSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// Encoder, decoder and pixelFile() must all use this one test, or they would disagree on where the
// pixels are. 256 x 128 pixels make exactly 131072 bytes and still go in the message; 256 x 129 go
// in a file. The product is taken in 64 bits so that large sides do not overflow.
bool inline_(const QSize& pixels)
{
    return qint64(pixels.width()) * pixels.height() * 4 <= kInlinePixelBytes;
}

// The version fixes how Qt types are laid out in the stream, so the decoders must set the same
// one.
QDataStream& writer(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
    return stream;
}

bool finite(double value)
{
    return std::isfinite(value);
}

// A write may take only part of the bytes, so it goes on from where the last one ended. A result
// of 0 counts as failure, since repeating it might never end.
bool writeAll(int file, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Reads at its own offsets because a descriptor passed over a socket shares its file position with
// the sender's, and writing left that at the end. Reaching the end of the file early is a failure:
// it is shorter than the frame's header said.
bool readAll(int file, char* data, qsizetype size)
{
    qint64 offset = 0;
    while (size > 0) {
        const ssize_t read = ::pread(file, data, size_t(size), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        data += read;
        size -= read;
        offset += read;
    }
    return true;
}

// Whether the socket has something to read before the deadline.
bool waitFor(int socket, const QDeadlineTimer& deadline)
{
    // Without a deadline there is nothing to time: the blocking receive that follows does the
    // waiting.
    if (deadline.isForever())
        return true;
    for (;;) {
        pollfd wait{.fd = socket, .events = POLLIN, .revents = 0};
        // The time left is worked out anew after an interruption, so signals do not extend the
        // wait. It is capped at what poll() takes as an int, and a deadline already passed gives
        // 0, a look without waiting.
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        // A closed connection counts as ready too; the receive after it is what reports the end.
        return ready > 0;
    }
}

// Whole buffers over a blocking socket; a peer that has gone raises no SIGPIPE.
bool sendAll(int socket, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// The deadline is one point in time for the whole buffer, not an allowance for each piece, so a
// peer sending a few bytes at a time cannot stretch it.
bool receiveAll(int socket, char* data, qsizetype size, const QDeadlineTimer& deadline)
{
    while (size > 0) {
        if (!waitFor(socket, deadline))
            return false;
        const ssize_t received = ::recv(socket, data, size_t(size), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return false;
        data += received;
        size -= received;
    }
    return true;
}

// A memory file holding the bytes; -1 when it cannot be made.
int memoryFile(const char* data, qsizetype size, bool sealed)
{
    const int file = ::memfd_create("sw-picture", MFD_CLOEXEC | (sealed ? MFD_ALLOW_SEALING : 0));
    if (file < 0)
        return -1;
    // Sealing comes after writing, because the write seal would refuse the data itself.
    // F_SEAL_SEAL then closes the set, so no seals can be added later.
    if (!writeAll(file, data, size) ||
        (sealed && ::fcntl(file, F_ADD_SEALS, kPixelSeals | F_SEAL_SEAL) != 0)) {
        ::close(file);
        return -1;
    }
    return file;
}

// Called by QImage when the last copy sharing the mapped pixels goes. The length travels with the
// address because munmap() needs both, and the pair is freed here as well.
void unmap(void* info)
{
    const auto* mapping = static_cast<const std::pair<void*, size_t>*>(info);
    ::munmap(mapping->first, mapping->second);
    delete mapping;
}

// The pixels of a sealed file, mapped read-only (premultiplied ARGB, rows
// without padding); null for a file that is not sealed or too short.
QImage mappedPixels(int file, const QSize& size)
{
    // Both sides must be positive; decodeReply() has checked that, and the upper limits, before it
    // calls this.
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    struct stat status
    {
    };
    if (::fstat(file, &status) != 0 || status.st_size < 0 || size_t(status.st_size) < bytes ||
        (::fcntl(file, F_GET_SEALS) & kPixelSeals) != kPixelSeals)
        return {};
    // The mapping holds the file by itself, so the caller may close the descriptor while the image
    // is still in use.
    void* pixels = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, file, 0);
    if (pixels == MAP_FAILED)
        return {};
    // The data is passed as const, so QImage makes its own copy before a change instead of writing
    // to read-only memory. The row length is given as width times 4 because the file holds no
    // padding.
    return QImage(static_cast<const uchar*>(pixels), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied, &unmap, new std::pair<void*, size_t>(pixels, bytes));
}

} // namespace

QString tooMuchWork(ImageKind kind, double seconds)
{
    // A kind without a row in the table leaves the name empty. Seconds are rounded to the nearest
    // whole number, so 2.6 reads as 3.
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    return QStringLiteral("the %1 picture takes more than %2 s of work to draw")
        .arg(QLatin1String(row ? row->name : ""))
        .arg(std::lround(seconds));
}

QByteArray encode(const Request& request)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    // The order and widths here must match decodeRequest() exactly. Every field is written
    // whatever the operation, so there is a single layout, and enums and sides go as fixed-width
    // integers.
    writer(out) << kRequestMark << quint8(request.op) << request.id << quint8(request.kind)
                << request.firstLook << request.bytes << qint32(request.pixels.width())
                << qint32(request.pixels.height()) << request.seconds;
    return message;
}

std::optional<Request> decodeRequest(const QByteArray& message)
{
    QDataStream in(message);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    quint8 op = 0, kind = 0;
    qint32 width = 0, height = 0;
    Request request;
    in >> mark >> op >> request.id >> kind >> request.firstLook >> request.bytes >> width >> height >>
        request.seconds;
    // Only an opening says which reader reads the picture.
    const PictureKinds::Kind* row = PictureKinds::find(ImageKind(kind));
    const bool readable = row && row->reader == PictureKinds::Reader::Helper;
    // One status check is enough for the whole chain, because a stream that ran short keeps its
    // error. The operation is checked as a number before it becomes an Op: 0 and 7 are both
    // refused. Infinite or NaN seconds are refused too.
    if (in.status() != QDataStream::Ok || mark != kRequestMark || op < quint8(Op::Open) ||
        op > quint8(Op::LoadReaders) || (op == quint8(Op::Open) && !readable) || !finite(request.seconds))
        return std::nullopt;
    request.op = Op(op);
    request.kind = ImageKind(kind);
    request.pixels = QSize(width, height);
    return request;
}

QByteArray encode(const Reply& reply)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    // The image's sides are written even when its pixels go in a file, since the receiver needs
    // them to map it. A null image gives 0 x 0, which the decoder takes as no drawing.
    writer(out) << kReplyMark << reply.done << reply.reason << reply.stopped << reply.spent
                << reply.size.width() << reply.size.height() << reply.data << qint32(reply.image.width())
                << qint32(reply.image.height());
    if (!reply.image.isNull() && inline_(reply.image.size())) {
        const QImage pixels = reply.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Row by row, so that padding at the end of a scan line does not get into the message. The
        // decoder reads the same width times 4 bytes for each row.
        for (int y = 0; y < pixels.height(); ++y)
            out.writeRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    return message;
}

std::optional<Reply> decodeReply(const QByteArray& message, int pixels)
{
    QDataStream in(message);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    double width = 0, height = 0;
    qint32 pixelWidth = 0, pixelHeight = 0;
    Reply reply;
    in >> mark >> reply.done >> reply.reason >> reply.stopped >> reply.spent >> width >> height >>
        reply.data >> pixelWidth >> pixelHeight;
    if (in.status() != QDataStream::Ok || mark != kReplyMark || !finite(width) || !finite(height) ||
        !finite(reply.spent) || reply.spent < 0)
        return std::nullopt;
    reply.size = QSizeF(width, height);
    // Only 0 x 0 means no drawing. A size such as 0 x 5 counts as drawn and is then refused below.
    const bool drawn = pixelWidth != 0 || pixelHeight != 0;
    // Checked before memory is taken or a file mapped for the drawing. The sides are tested first,
    // and the byte count is computed in 64 bits.
    if (drawn && (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > Image::kMaxPixelsPerSide ||
                  pixelHeight > Image::kMaxPixelsPerSide ||
                  qint64(pixelWidth) * pixelHeight * 4 > Image::kMaxBitmapBytes))
        return std::nullopt;
    const QSize size(pixelWidth, pixelHeight);
    if (drawn && inline_(size)) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y)
            if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), size.width() * 4) !=
                size.width() * 4)
                return std::nullopt;
        reply.image = std::move(image);
    }
    // Bytes left over mean that the message is not what its fields say. A file must come exactly
    // when the drawing is too big for the message: 300 x 300 (360000 bytes) without one is
    // refused, and so is 100 x 100 (40000 bytes) with one.
    if (!in.atEnd() || (drawn && !inline_(size)) != (pixels >= 0))
        return std::nullopt;
    if (pixels >= 0) {
        reply.image = mappedPixels(pixels, size);
        if (reply.image.isNull())
            return std::nullopt;
    }
    return reply;
}

// The descriptor returned is the caller's to close; writeFrame() leaves it open. If a large
// image's file cannot be made, the reply still carries its size, and decodeReply() refuses it for
// the absent file.
int pixelFile(const QImage& image)
{
    if (image.isNull() || inline_(image.size()))
        return -1;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows that already lie end to end are written in one piece; otherwise they are packed first,
    // because mappedPixels() reads the file without padding.
    if (pixels.bytesPerLine() == pixels.width() * 4)
        return memoryFile(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes(), true);
    QByteArray rows;
    rows.reserve(qsizetype(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y)
        rows.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return memoryFile(rows.constData(), rows.size(), true);
}

bool writeFrame(int socket, const QByteArray& message, int pixels)
{
    if (message.size() > kMaxFrameBytes)
        return false;
    quint32 header[2] = {quint32(message.size()), pixels >= 0 ? kPixelsInFile : 0};
    int messageFile = -1;
    if (message.size() > kInlineBytes) {
        // Not sealed, as the reader copies this file into its own buffer instead of mapping it.
        messageFile = memoryFile(message.constData(), message.size(), false);
        if (messageFile < 0)
            return false;
        header[1] |= kMessageInFile;
    }
    // Closes just the file made here, on every way out. One already sent stays available to the
    // receiver, as the socket holds its own reference to it.
    const auto closeFile = qScopeGuard([messageFile] {
        if (messageFile >= 0)
            ::close(messageFile);
    });
    std::array<int, 2> files{};
    int count = 0;
    if (messageFile >= 0)
        files[count++] = messageFile;
    if (pixels >= 0)
        files[count++] = pixels;
    // The first send carries the header alone, with the descriptors attached to it; the message's
    // bytes follow separately.
    iovec part{header, sizeof(header)};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr out{};
    out.msg_iov = &part;
    out.msg_iovlen = 1;
    if (count > 0) {
        out.msg_control = control;
        out.msg_controllen = CMSG_SPACE(count * sizeof(int));
        cmsghdr* descriptors = CMSG_FIRSTHDR(&out);
        descriptors->cmsg_level = SOL_SOCKET;
        descriptors->cmsg_type = SCM_RIGHTS;
        descriptors->cmsg_len = CMSG_LEN(count * sizeof(int));
        // Copied as bytes, since the control data need not be aligned for direct access as an int.
        std::memcpy(CMSG_DATA(descriptors), files.data(), count * sizeof(int));
    }
    ssize_t sent = -1;
    do
        sent = ::sendmsg(socket, &out, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent <= 0)
        return false;
    // The descriptors went with the first bytes accepted, so the rest of a partly sent header goes
    // plainly. Attaching them again would deliver them twice.
    if (sent < qsizetype(sizeof(header)) &&
        !sendAll(socket, reinterpret_cast<const char*>(header) + sent, qsizetype(sizeof(header)) - sent))
        return false;
    // An empty message is complete with its header: there is nothing left to send, and that counts
    // as success.
    return messageFile >= 0 || sendAll(socket, message.constData(), message.size());
}

// A false may leave the socket in the middle of a frame, so the next read would not begin at a
// header. The caller owns the file in *pixels after a true.
bool readFrame(int socket, QByteArray* message, int* pixels, const QDeadlineTimer& deadline)
{
    *pixels = -1;
    if (!waitFor(socket, deadline))
        return false;
    quint32 header[2] = {0, 0};
    // Room for the header and no more, so the message's bytes stay in the socket for receiveAll().
    iovec part{header, sizeof(header)};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr in{};
    in.msg_iov = &part;
    in.msg_iovlen = 1;
    in.msg_control = control;
    in.msg_controllen = sizeof(control);
    ssize_t received = -1;
    // The flag marks received descriptors close-on-exec as they arrive, leaving no moment in which
    // a program started by another thread could inherit them.
    do
        received = ::recvmsg(socket, &in, MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    std::array<int, 2> files{-1, -1};
    int count = 0;
    // Descriptors are collected before the first check that can return, because from here on they
    // are open in this process and have to be closed on failure. Those beyond two are closed at
    // once.
    for (cmsghdr* descriptors = CMSG_FIRSTHDR(&in); descriptors;
         descriptors = CMSG_NXTHDR(&in, descriptors)) {
        if (descriptors->cmsg_level != SOL_SOCKET || descriptors->cmsg_type != SCM_RIGHTS)
            continue;
        const int n = int((descriptors->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        for (int i = 0; i < n; ++i) {
            int file = -1;
            std::memcpy(&file, CMSG_DATA(descriptors) + i * sizeof(int), sizeof(int));
            if (count < 2)
                files[count++] = file;
            else
                ::close(file);
        }
    }
    // Takes the array by reference, so an entry set to -1 later is passed over; that is how the
    // pixels' file gets out.
    auto closeFiles = qScopeGuard([&files] {
        for (const int file : files)
            if (file >= 0)
                ::close(file);
    });
    // Nothing received means that the peer has closed or the call failed. MSG_CTRUNC means that
    // some control data did not fit, so descriptors may have been lost.
    if (received <= 0 || (in.msg_flags & MSG_CTRUNC))
        return false;
    if (received < qsizetype(sizeof(header)) &&
        !receiveAll(socket, reinterpret_cast<char*>(header) + received, qsizetype(sizeof(header)) - received,
                    deadline))
        return false;
    const bool messageInFile = header[1] & kMessageInFile;
    const bool pixelsInFile = header[1] & kPixelsInFile;
    // The length is bounded before the buffer is sized from it. The files received must match the
    // header's marks: with both marks set exactly two are needed, with none set not even one is
    // accepted.
    if (header[0] > kMaxFrameBytes || count != int(messageInFile) + int(pixelsInFile))
        return false;
    message->resize(qsizetype(header[0]));
    if (messageInFile ? !readAll(files[0], message->data(), message->size())
                      : !receiveAll(socket, message->data(), message->size(), deadline))
        return false;
    if (pixelsInFile) {
        *pixels = files[count - 1];
        // The pixels' file is the last one, at index 0 when alone and 1 after a message's file.
        // Clearing its entry keeps the guard from closing what the caller now owns.
        files[count - 1] = -1;
    }
    return true;
}

} // namespace sw::PictureProtocol
