/*
 * Finds or makes the drawings of one picture at exact pixel sizes: first from memory, then from
 * the disk cache, and only then by asking the picture's source to rasterize. Asks from the screen,
 * an output or a waiting thread all lead to draw(), which checks the look and the bound of work,
 * calls request() and passes the result to keep(). An entry made by hold() lets pin() or
 * drawLower() attach a drawing to it until letGo() has balanced each hold(). m_mutex guards the
 * shared state and is released before PictureMemory, PictureCache or the packing of a drawing is
 * used.
 */
#include "platform/picture/RemoteDrawings.h"

#include "platform/Log.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureMemory.h"

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

#include <unistd.h>
#include <zlib.h>

namespace sw {

namespace {

// A last good drawing is kept no larger than this (it is scaled to what is asked); held by its
// picture up to the second, a larger one only as long as it is kept among all pictures' drawings.
constexpr qint64 kMaxKeptPixels = 1024 * 1024;
constexpr qint64 kMaxHeldGoodPixels = 256 * 256;
// What outputs hold in memory, among all pictures.
std::atomic<qint64> g_heldBytes{0};

qint64 area(const QSize& pixels)
{
    // Widened before multiplying: 50,000 × 50,000 is 2,500,000,000, more than a 32-bit int holds.
    return qint64(pixels.width()) * pixels.height();
}

// The largest size of the same shape with fewer pixels than `mark`; empty when there is none.
QSize below(const QSize& pixels, qint64 mark)
{
    // For 4000 × 3000 and a mark of 3,000,000 the scale is just under 0.5, and cutting to whole
    // pixels gives 1999 × 1499, or 2,996,501 pixels. Both sides are cut down, never rounded up, so
    // the result stays under the mark. A mark of 1 gives scale 0 and so an empty size; the mark
    // must not be less than 1.
    const double scale = std::sqrt(double(mark - 1) / double(std::max<qint64>(1, area(pixels))));
    const QSize lower(int(pixels.width() * scale), int(pixels.height() * scale));
    return lower.isEmpty() || area(lower) >= mark ? QSize() : lower;
}

QImage frame(const QSize& pixels, bool crossed)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QColor(0xa0, 0xa0, 0xa0), std::max(1.0, std::min(pixels.width(), pixels.height()) / 100.0)));
    // The pen is centred on the path, so half a pixel of inset keeps a line of the least width, 1,
    // wholly inside the image.
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    // Crossed from corner to corner: a picture that cannot be drawn.
    if (crossed) {
        painter.drawLine(all.topLeft(), all.bottomRight());
        painter.drawLine(all.topRight(), all.bottomLeft());
    }
    return image;
}

} // namespace

namespace {

// Where drawings outputs hold past their bound wait: one file for the process, gone with it
// whatever ends it, emptied whenever nothing waits in it.
class WaitingFile
{
public:
    static WaitingFile& one()
    {
        // Never destroyed: drawings may still be let go while the process exits.
        static WaitingFile& file = *new WaitingFile;
        return file;
    }

    struct Place
    {
        qint64 offset = 0;
        qint64 length = 0;
    };
    // Packed at the end of the file; none when it cannot be written.
    std::optional<Place> add(const QImage& image)
    {
        // Held through the whole packing, since the bytes go to offsets counted from m_end: a
        // second drawing packed meanwhile would overwrite them.
        const std::lock_guard lock(m_mutex);
        if (!m_file.isOpen()) {
            m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/.sleevewright-drawings-XXXXXX"));
            if (!m_file.open())
                return std::nullopt;
            ::unlink(QFile::encodeName(m_file.fileName()).constData());
        }
        z_stream stream = {};
        // Speed over size: it is read back within the same output.
        if (deflateInit(&stream, 1) != Z_OK)
            return std::nullopt;
        stream.next_in = const_cast<Bytef*>(image.constBits());
        stream.avail_in = uInt(image.sizeInBytes());
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        const Place place{.offset = m_end};
        qint64 end = m_end;
        int status = Z_OK;
        bool written = true;
        while (status == Z_OK && written) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            // The whole image is given as input at the start, so Z_FINISH is right from the first
            // call. Z_OK then means only that the chunk is full and more output follows;
            // Z_STREAM_END means all of it is packed.
            status = deflate(&stream, Z_FINISH);
            const qint64 out = chunk.size() - qint64(stream.avail_out);
            written = ::pwrite(m_file.handle(), chunk.constData(), size_t(out), end) == out;
            end += out;
        }
        deflateEnd(&stream);
        if (status != Z_STREAM_END || !written)
            return std::nullopt;
        // Moved only after success. Whatever a failed packing wrote lies past m_end, and the next
        // drawing is written over it.
        m_end = end;
        ++m_waiting;
        return Place{.offset = place.offset, .length = end - place.offset};
    }

    // Into pixels of the size it was packed from; false when it does not read back whole.
    bool read(const Place& place, QImage& image) const
    {
        z_stream stream = {};
        if (inflateInit(&stream) != Z_OK)
            return false;
        // The output is the image's own buffer, so the image must have the size and format of the
        // packed one. Bytes left unfilled at the end of the stream count as a failure.
        stream.next_out = image.bits();
        stream.avail_out = uInt(image.sizeInBytes());
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        qint64 at = place.offset;
        const qint64 end = place.offset + place.length;
        int status = Z_OK;
        while (status == Z_OK) {
            if (stream.avail_in == 0) {
                // Never asks past this drawing's end, where another one's bytes may begin. At the
                // end the length is 0, pread returns 0, and a stream still unfinished leaves the
                // loop with Z_OK, which is reported as false.
                const ssize_t read = ::pread(m_file.handle(), chunk.data(),
                                             size_t(std::min<qint64>(chunk.size(), end - at)), at);
                if (read <= 0)
                    break;
                at += read;
                stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
                stream.avail_in = uInt(read);
            }
            status = inflate(&stream, Z_NO_FLUSH);
        }
        inflateEnd(&stream);
        return status == Z_STREAM_END && stream.avail_out == 0;
    }

    void remove()
    {
        const std::lock_guard lock(m_mutex);
        // Space is given back only when the last drawing has gone, as the offsets of those still
        // waiting must stay valid. If the file cannot be cut, m_end stays where it is and packing
        // goes on from there.
        if (--m_waiting == 0 && ::ftruncate(m_file.handle(), 0) == 0)
            m_end = 0;
    }

private:
    std::mutex m_mutex;
    QTemporaryFile m_file;
    qint64 m_end = 0;
    int m_waiting = 0;
};

} // namespace

// A drawing an output holds until it has drawn it: in memory within the bound of what outputs
// hold, else packed in the file drawings wait in, and read back when it is drawn.
class HeldDrawing
{
public:
    static std::shared_ptr<const HeldDrawing> of(const QImage& image)
    {
        auto held = std::make_shared<HeldDrawing>(image.size(), image.format());
        const qint64 bytes = image.sizeInBytes();
        // The bytes are added first and taken back if they do not fit, so two threads cannot both
        // claim the same last room. With 32 MiB allowed, two drawings of 2048 × 2048 at 4 bytes a
        // pixel (16 MiB each) fill it exactly, and a third goes to the file.
        if (g_heldBytes.fetch_add(bytes) + bytes > RemoteDrawings::kHeldBytes) {
            g_heldBytes -= bytes;
            held->m_place = WaitingFile::one().add(image);
            if (held->m_place)
                return held;
            // No room on the disk: held as it is, past the bound, rather than not drawn.
            SW_LOG() << "A drawing an output holds could not wait in a file: it is held in memory";
            g_heldBytes += bytes;
        }
        held->m_pixels = image;
        // Remembers what the destructor must take off g_heldBytes. It stays 0 for a drawing in the
        // file, whose bytes were already taken back.
        held->m_counted = bytes;
        return held;
    }

    HeldDrawing(const QSize& size, QImage::Format format) : m_size(size), m_format(format) {}
    ~HeldDrawing()
    {
        g_heldBytes -= m_counted;
        if (m_place)
            WaitingFile::one().remove();
    }
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

    QSize size() const { return m_size; }

    // Null when what waits in the file no longer reads.
    QImage image() const
    {
        if (!m_place)
            return m_pixels;
        // Allocated anew on each call and not kept: a caller that needs the pixels twice unpacks
        // them twice.
        QImage image(m_size, m_format);
        if (image.isNull() || !WaitingFile::one().read(*m_place, image))
            return {};
        return image;
    }

private:
    const QSize m_size;
    const QImage::Format m_format;
    QImage m_pixels;
    qint64 m_counted = 0;
    std::optional<WaitingFile::Place> m_place;
};

RemoteDrawings::RemoteDrawings(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look)
    : m_source(std::move(source)), m_look(std::move(look)), m_id(PictureMemory::newPicture())
{
}

RemoteDrawings::~RemoteDrawings()
{
    PictureMemory::forget(m_id);
}

QImage RemoteDrawings::made(const QSize& pixels) const
{
    // Only the pointer is taken under the lock. It keeps the drawing alive if the output lets go
    // meanwhile, and lets a slow unpacking run without blocking other threads.
    std::shared_ptr<const HeldDrawing> waiting;
    {
        const std::lock_guard lock(m_mutex);
        if (m_screen.size() == pixels)
            return m_screen;
        for (const Held& held : m_held)
            if (held.pixels == pixels && held.made)
                waiting = held.made;
    }
    // Asked before the held drawing is used, because that one may have to be unpacked from the
    // file.
    if (QImage kept = PictureMemory::drawing(m_id, pixels); !kept.isNull())
        return kept;
    return waiting ? waiting->image() : QImage();
}

bool RemoteDrawings::isMade(const QSize& pixels) const
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_screen.size() == pixels)
            return true;
        for (const Held& held : m_held)
            if (held.pixels == pixels && held.made)
                return true;
    }
    // Unlike made(), this says true for a held drawing without reading it, so made() may still
    // return null if the file then fails to read.
    return !PictureMemory::drawing(m_id, pixels).isNull();
}

QImage RemoteDrawings::lastGood() const
{
    QSize size;
    {
        const std::lock_guard lock(m_mutex);
        // Returns null when there has been no good drawing. When only a size is remembered, the
        // pixels were too many to hold here and are looked up below; that gives null too if
        // PictureMemory no longer has them.
        if (!m_lastGood.isNull() || m_lastGoodSize.isEmpty())
            return m_lastGood;
        size = m_lastGoodSize;
    }
    return PictureMemory::drawing(m_id, size);
}

QImage RemoteDrawings::atHand(const QSize& pixels) const
{
    if (QImage image = made(pixels); !image.isNull())
        return image;
    // Read from the disk, and checked, on a thread that holds no window.
    if (PictureWork::onWindowThread())
        return {};
    // The disk is read only for a look that is decided and not refused; atHand() never starts the
    // deciding itself.
    const std::optional<PictureLook> look = m_look->atHand();
    if (!look || look->refused())
        return {};
    return PictureCache::drawing(m_source->key(), pixels).value_or(QImage());
}

QImage RemoteDrawings::heldInstead(const QSize& pixels) const
{
    std::shared_ptr<const HeldDrawing> instead;
    {
        const std::lock_guard lock(m_mutex);
        for (const Held& held : m_held)
            if (held.pixels == pixels && held.instead)
                instead = held.instead;
    }
    if (!instead)
        return {};
    // The smaller drawing was also given to PictureMemory by keep(), so it is looked up there by
    // its own size before any unpacking.
    if (QImage kept = PictureMemory::drawing(m_id, instead->size()); !kept.isNull())
        return kept;
    return instead->image();
}

QSize RemoteDrawings::heldInsteadSize(const QSize& pixels) const
{
    const std::lock_guard lock(m_mutex);
    for (const Held& held : m_held)
        if (held.pixels == pixels && held.instead)
            return held.instead->size();
    return {};
}

QString RemoteDrawings::lowered(const QSize& pixels) const
{
    if (!beyondBound(pixels) || isMade(pixels))
        return {};
    // Goes from best to least: the smaller drawing held for this size, then the last good drawing,
    // then the first look. If none has a size, the message names only the size that was asked for.
    QSize drawn = heldInsteadSize(pixels);
    if (drawn.isEmpty()) {
        // Its stand-in.
        const std::lock_guard lock(m_mutex);
        drawn = m_lastGoodSize;
    }
    if (const std::optional<PictureLook> look = m_look->atHand(); drawn.isEmpty() && look)
        drawn = look->firstLook.size();
    const long seconds = std::lround(PictureHelper::Budget::drawing(m_source->bytes.size()));
    if (drawn.isEmpty())
        return QStringLiteral("its drawing at %1 × %2 pixels takes more than %3 s of work")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(seconds);
    return QStringLiteral(
               "it is drawn at %1 × %2 pixels, not %3 × %4: a sharper drawing takes more than %5 s "
               "of work")
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(seconds);
}

bool RemoteDrawings::beyondBound(const QSize& pixels) const
{
    const qint64 overranAt = m_look->overranAt();
    // A mark of 0 means nothing has overrun. After 4000 × 3000 overran, the mark is a quarter of
    // its area, 3,000,000: 2000 × 1500 is then beyond the bound, and 1999 × 1499 is not.
    return overranAt > 0 && area(pixels) >= overranAt;
}

bool RemoteDrawings::beyondBoundOnScreen(const QSize& pixels) const
{
    const qint64 kept = m_look->keptOverranAt();
    return beyondBound(pixels) || (kept > 0 && area(pixels) >= kept);
}

QImage RemoteDrawings::standIn(const QSize& pixels, bool ownSize) const
{
    const std::optional<PictureLook> look = m_look->atHand();
    QImage good = lastGood();
    if (good.isNull() && look)
        good = look->firstLook;
    // With `ownSize` the painter scales the result, so a frame of at most 256 × 256 will do. The
    // cross needs a look that was refused for the picture itself; an undecided look gives a plain
    // frame.
    if (good.isNull())
        return frame(ownSize ? pixels.boundedTo(QSize(256, 256)) : pixels,
                     look && look->refused() && !look->notRead());
    if (ownSize)
        return good;
    return good.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RemoteDrawings::hold(const QSize& pixels)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto held = std::find_if(m_held.begin(), m_held.end(),
                                       [&pixels](const Held& held) { return held.pixels == pixels; });
        if (held != m_held.end()) {
            ++held->outputs;
            return;
        }
        // Held from now on: a drawing kept meanwhile is kept in it too.
        m_held.push_back({.pixels = pixels, .outputs = 1});
    }
    // Checked after the entry is in m_held. The other way round, a drawing finished between the
    // two steps would find no entry to go to, and the output would not hold it.
    if (const QImage already = made(pixels); !already.isNull())
        pin(already, For::Output);
}

void RemoteDrawings::letGo(const QSize& pixels)
{
    // Declared before the lock so that it is destroyed after the unlock: letting a drawing go may
    // take the waiting file's own mutex and cut the file.
    std::vector<Held> gone;
    const std::lock_guard lock(m_mutex);
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (held->pixels == pixels && --held->outputs == 0) {
            gone.push_back(std::move(*held));
            held = m_held.erase(held);
        } else {
            ++held;
        }
    }
}

void RemoteDrawings::pin(const QImage& image, For asker)
{
    // Tested once to learn whether a packed copy is needed at all, and again when it is handed
    // over, since the lock is released in between and another thread may have filled the entry.
    const auto awaited = [&image](const Held& held) { return held.pixels == image.size() && !held.made; };
    bool outputHolds = false;
    {
        const std::lock_guard lock(m_mutex);
        outputHolds = std::any_of(m_held.begin(), m_held.end(), awaited);
    }
    // Packed away, if it must be, outside the lock.
    const std::shared_ptr<const HeldDrawing> held = outputHolds ? HeldDrawing::of(image) : nullptr;
    const std::lock_guard lock(m_mutex);
    for (Held& it : m_held)
        if (awaited(it))
            it.made = held;
    // 200 × 200 is 40,000 pixels, so the image itself is held. 800 × 600 is 480,000, so only its
    // size is remembered. 2000 × 1000 is 2,000,000, over 1,048,576, and leaves the earlier last
    // good drawing in place.
    if (const qint64 pixels = area(image.size()); pixels <= kMaxKeptPixels) {
        m_lastGood = pixels <= kMaxHeldGoodPixels ? image : QImage();
        m_lastGoodSize = image.size();
    }
    if (asker == For::Screen)
        m_screen = image;
}

void RemoteDrawings::keep(const QImage& image, For asker)
{
    pin(image, asker);
    PictureMemory::keepDrawing(m_id, image);
}

QImage RemoteDrawings::draw(const QSize& pixels, const PictureWork::StopPtr& stop, For asker)
{
    const std::optional<PictureLook> look = m_look->decideHere(stop);
    if (!look || look->refused())
        return {};
    if (QImage image = made(pixels); !image.isNull()) {
        // Found among all pictures' drawings: held where it is asked for, as one made is.
        pin(image, asker);
        return image;
    }
    // A size beyond the bound ends here for the screen. An output goes on: an earlier process may
    // have left the drawing on the disk, and only if not is a lower one tried.
    const bool beyond = beyondBound(pixels);
    if (beyond && asker == For::Screen)
        return {};
    QImage image = PictureCache::drawing(m_source->key(), pixels).value_or(QImage());
    if (image.isNull()) {
        if (beyond)
            return drawLower(pixels, *look, stop);
        // Comes after the look on the disk, so a mark kept by an earlier process stops only new
        // work and not the use of a drawing already made.
        if (asker == For::Screen && beyondBoundOnScreen(pixels))
            return {};
        // A document that spent its budget asks no more of its pictures in this process; what
        // it did not draw is not held against them.
        if (m_source->budgetSpent())
            return {};
        bool overran = false;
        image = request(pixels, stop, &overran);
        if (image.isNull())
            return overran && asker == For::Output ? drawLower(pixels, *look, stop) : QImage();
    }
    keep(image, asker);
    m_source->arrived();
    return image;
}

QImage RemoteDrawings::request(const QSize& pixels, const PictureWork::StopPtr& stop, bool* overran)
{
    const auto making = [this, &pixels] {
        const std::lock_guard lock(m_mutex);
        return std::find(m_making.begin(), m_making.end(), pixels) != m_making.end();
    };
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            // The test and the push share one lock, so just one thread at a time becomes the maker
            // of a size. The others wait, look for its result, and come round again to take its
            // place if there is none.
            if (std::find(m_making.begin(), m_making.end(), pixels) == m_making.end()) {
                m_making.push_back(pixels);
                break;
            }
        }
        // Another thread asks for it (a screen and an output of one size): its drawing is taken.
        if (!PictureWork::waitUntil([&making] { return !making(); }, QString(), stop))
            return {};
        if (QImage image = made(pixels); !image.isNull())
            return image;
        if (QImage image = PictureCache::drawing(m_source->key(), pixels).value_or(QImage()); !image.isNull())
            return image;
        // Not made there (stopped, refused, beyond its bound): asked here, unless it overran.
        if (beyondBound(pixels)) {
            *overran = true;
            return {};
        }
    }
    QImage image = ask(pixels, stop, overran);
    {
        const std::lock_guard lock(m_mutex);
        // Reached whether or not a drawing was made; a size left in m_making would keep later
        // askers waiting. It is removed before ended(), so whoever checks after that call finds it
        // gone.
        m_making.erase(std::find(m_making.begin(), m_making.end(), pixels));
    }
    PictureWork::ended();
    return image;
}

QImage RemoteDrawings::ask(const QSize& pixels, const PictureWork::StopPtr& stop, bool* overran)
{
    const RemoteSource::Asked asked =
        m_source->ask({.op = PictureProtocol::Op::Rasterize,
                       .pixels = pixels,
                       .seconds = PictureHelper::Budget::drawing(m_source->bytes.size())},
                      stop);
    if (asked.stopped)
        return {};
    // A reply of another size is refused, because drawings are stored and found by their exact
    // size.
    if (!asked.reply || asked.reply->image.size() != pixels) {
        // Only its own overrun is remembered, by its bytes.
        if (asked.overran) {
            m_look->overrunAt(area(pixels));
            *overran = true;
        }
        SW_LOG() << QStringLiteral("The %1 picture %2 could not be drawn: %3; %4")
                        .arg(m_source->kindName(), m_source->named(),
                             asked.reply ? QStringLiteral("it was drawn at another size") : asked.why,
                             QStringLiteral("its last good drawing is shown"));
        return {};
    }
    PictureCache::keepDrawing(m_source->key(), asked.reply->image);
    // If an earlier process kept a mark at or below this area, the kept look is rewritten with
    // this process's own mark, and the old one no longer turns the screen away.
    m_look->drawnAt(area(pixels));
    return asked.reply->image;
}

QImage RemoteDrawings::drawLower(const QSize& pixels, const PictureLook& look,
                                 const PictureWork::StopPtr& stop)
{
    // Nothing smaller than what stands in for it all the same.
    qint64 least = area(look.firstLook.isNull() ? PictureDifference::cellComparisonSize(look.size)
                                                : look.firstLook.size());
    {
        const std::lock_guard lock(m_mutex);
        // Without a last good drawing the size is Qt's default of -1 × -1, whose area comes to 1,
        // so the first look's area decides.
        least = std::max(least, area(m_lastGoodSize));
    }
    for (;;) {
        // Below its mark, which each overrun lowers to a quarter of what overran.
        const QSize lower = below(pixels, m_look->overranAt());
        if (lower.isEmpty() || area(lower) <= least)
            return {};
        QImage image = made(lower);
        if (image.isNull())
            image = PictureCache::drawing(m_source->key(), lower).value_or(QImage());
        bool overran = false;
        if (image.isNull() && !m_source->budgetSpent())
            image = request(lower, stop, &overran);
        if (!image.isNull()) {
            keep(image, For::Output);
            const std::shared_ptr<const HeldDrawing> instead = HeldDrawing::of(image);
            {
                const std::lock_guard lock(m_mutex);
                // Filed under the size the output asked for, not the size drawn, since
                // heldInstead() is asked with the former. keep() above files it only under its own
                // size.
                for (Held& held : m_held)
                    if (held.pixels == pixels)
                        held.instead = instead;
            }
            m_source->arrived();
            SW_LOG() << QStringLiteral(
                            "The %1 picture %2 is drawn at %3 × %4 pixels in place of %5 × %6, as its "
                            "bound of work allows")
                            .arg(m_source->kindName(), m_source->named())
                            .arg(lower.width())
                            .arg(lower.height())
                            .arg(pixels.width())
                            .arg(pixels.height());
            return image;
        }
        // Stopped, its budget spent, or refused otherwise: no smaller drawing is tried.
        if (!overran)
            return {};
    }
}

void RemoteDrawings::drawWanted(const PictureWork::StopPtr& stop)
{
    for (;;) {
        QSize pixels;
        {
            const std::lock_guard lock(m_mutex);
            // Taken out before drawing, so a size asked for meanwhile is seen in the next round;
            // several asked during one drawing leave just the last.
            pixels = std::exchange(m_wanted, QSize());
            if (pixels.isEmpty() || (stop && stop->stopped())) {
                m_wanted = QSize();
                // Cleared under the same lock that found nothing wanted. Otherwise askForScreen()
                // could leave a size in between, see work still running, and start none for it.
                m_drawing = false;
                return;
            }
        }
        draw(pixels, stop, For::Screen);
    }
}

void RemoteDrawings::askForScreen(const QSize& pixels, const PictureWork::StopPtr& stop)
{
    {
        const std::lock_guard lock(m_mutex);
        m_wanted = pixels;
        // If work is already running, leaving the size in m_wanted is enough: drawWanted() looks
        // there again before it ends.
        if (std::exchange(m_drawing, true))
            return;
    }
    PictureWork::start([self = shared_from_this(), stop] { self->drawWanted(stop); });
}

void RemoteDrawings::askForOutput(const QSize& pixels, const PictureWork::StopPtr& stop,
                                  std::function<bool()> wanted)
{
    {
        const std::lock_guard lock(m_mutex);
        // Work for an output that was stopped makes nothing: the next output asks anew.
        if (std::any_of(m_forOutput.begin(), m_forOutput.end(), [&pixels](const ForOutput& asked) {
                return asked.pixels == pixels && !(asked.stop && asked.stop->stopped());
            }))
            return;
        m_forOutput.push_back({pixels, stop});
    }
    PictureWork::start([self = shared_from_this(), pixels, stop, wanted = std::move(wanted)] {
        if (!wanted || wanted())
            self->draw(pixels, stop, For::Output);
        const std::lock_guard lock(self->m_mutex);
        // Matched by stop as well as size, because a stopped ask and a newer one for the same size
        // can both be in the list. The entry also goes when `wanted` said no, or pending() would
        // stay true.
        const auto asked =
            std::find_if(self->m_forOutput.begin(), self->m_forOutput.end(),
                         [&](const ForOutput& it) { return it.pixels == pixels && it.stop == stop; });
        if (asked != self->m_forOutput.end())
            self->m_forOutput.erase(asked);
    });
}

bool RemoteDrawings::pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_drawing || !m_forOutput.empty();
}

QImage RemoteDrawings::await(const QSize& pixels, const QString& what, bool* stopped)
{
    // Shared with the work and not a plain local: a stopped wait can return while the work still
    // runs, and the work must then have somewhere valid to write.
    auto made = std::make_shared<QImage>();
    // On a picture thread it is made right here.
    const bool ended = PictureWork::startAndWait(
        [self = shared_from_this(), pixels, made](const PictureWork::StopPtr& waited) {
            *made = self->draw(pixels, waited, For::Output);
        },
        m_source->waitingFor(what));
    if (stopped)
        *stopped = !ended;
    return ended ? *made : QImage();
}

} // namespace sw
