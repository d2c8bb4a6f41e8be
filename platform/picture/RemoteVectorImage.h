#pragma once
// A picture from outside read and drawn by a picture helper (PictureHelper.h)
// within the time bounds of PictureHelper::Budget. Its first look is read with
// it; a picture whose first look is beyond its bound, or whose reading ends the
// helper, is refused with the reason. A later drawing that fails (beyond its
// bound, or the helper ended) shows its last good drawing, or a placeholder,
// and is logged by the picture's name; a drawing of as many pixels or more is
// not asked for again. Vectors are asked for once a picture and kept with the
// helper's other answers (PictureCache.h); a recording that does not read as
// one (Recording.h) is never played, and one kept that way is asked for again.
// Kinds with nothing of their own to check are read as they come (decode);
// SVG and PDF have classes of their own.

#include "platform/picture/Image.h"
#include "platform/picture/PictureProtocol.h"
#include "platform/picture/Recording.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace sw {

class RemotePicture;

class RemoteVectorImage : public VectorImage
{
public:
    // Null with a reason for bytes the picture helper cannot read as a picture of the kind.
    static std::unique_ptr<VectorImage> decode(ImageKind kind, const QByteArray& data, QString* error);
    ~RemoteVectorImage() override;

    QSizeF size() const override { return m_size; }
    // The recording of vectors that look as the pixels do, else pixels at the device's resolution.
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    bool vectorsFaithful() const override;
    void setLabel(const QString& label) override;

    // The picture as a one-page PDF of its size in points, its look kept in
    // vectors, as its reader makes it; empty when it cannot be made.
    QByteArray pdf() const;

protected:
    // `key` names the picture's bytes (PictureCache::key); `bytes` makes what the
    // helper is sent, when it is first needed (none: the picture cannot be read).
    RemoteVectorImage(ImageKind kind, const QByteArray& key,
                      std::function<std::optional<QByteArray>()> bytes);
    // What was kept of a picture of these bytes (its size, first look, whether it
    // is plain); false when nothing was.
    bool recall();
    // Reads the picture and its first look in the helper; false with the refusal.
    bool read(QString* error);
    // A drawing whose markup alone gives its size and says QtSvg draws it as its
    // pixels: the helper is not asked until it is drawn.
    void readPlain(const QSizeF& size);
    // Whether vectors are asked for at all.
    virtual bool recordable() const { return true; }
    // One request of this picture; a failure's reason in *why, and whether it went beyond its bound.
    std::optional<PictureProtocol::Reply> ask(const PictureProtocol::Request& request, QString* why,
                                              bool* overran = nullptr) const;

    QSizeF m_size;
    qint64 m_checks = 0; // the renderer's checks during the first look (PDF)

    QString kindName() const;

private:
    const Recording* recording() const;
    void drawPixels(QPainter& painter, const QRectF& target) const;
    QImage fallback(const QSize& pixels, const QString& why) const;

    RemotePicture* remote() const;

    const ImageKind m_kind;
    const QByteArray m_key;
    const std::function<std::optional<QByteArray>()> m_bytes;
    bool m_plain = false;
    mutable std::once_flag m_made;
    mutable std::unique_ptr<RemotePicture> m_remote;
    mutable std::mutex m_mutex;
    QImage m_look;
    mutable QImage m_lastGood;
    // The fewest pixels a drawing went beyond its bound at: larger ones are not asked for again.
    mutable qint64 m_overranAt = 0;
    mutable bool m_decided = false; // whether it has vectors
    mutable std::optional<Recording> m_recording;
    QString m_label;
};

} // namespace sw
