#pragma once
// What an output's drawing takes of its pictures from outside, found by
// looking it over (PictureOutput.h): the output is drawn onto a device that
// paints nothing but reads as the output's does, and each picture drawn there
// asks for what it lacks (its look, its vectors, its drawings at the sizes
// the output takes them) under the output's Stop. The painter says so: a
// picture finds the look-over through the painter it is drawn with (of()),
// and a picture made on the way (a screen cache, a tile, a shadow's
// silhouette) is drawn onto a device of the look-over too (device()), so that
// nothing is painted, and nothing kept, of a look-over. One thread.

#include "platform/picture/PictureWork.h"

#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

namespace sw {

class Image;

class PictureNeeds
{
public:
    explicit PictureNeeds(PictureWork::StopPtr stop);
    ~PictureNeeds();
    PictureNeeds(const PictureNeeds&) = delete;
    PictureNeeds& operator=(const PictureNeeds&) = delete;

    // The look-over this painter paints for; null when it paints.
    static PictureNeeds* of(const QPainter& painter);
    // The device the output is looked over on: it reads as `like` does.
    std::unique_ptr<QPaintDevice> deviceLike(const QPaintDevice& like);
    // A device of the look-over for a picture made on the way, of these pixels
    // (raster, as an image's); it paints nothing and asks as the look-over does.
    std::unique_ptr<QPaintDevice> device(const QSize& pixels);

    // A picture the output draws (a picture, a mask): what it lacks is asked for.
    void picture(const Image& image);
    // Its drawing at these pixels is what the output takes.
    void drawing(const Image& image, const QSize& pixels);

    // ---- told by the pictures (VectorImage::need)
    // The Stop that ends the output: the work the look-over asks for ends with it.
    const PictureWork::StopPtr& stop() const { return m_stop; }
    // Whether the output plays pictures' vectors (a PDF, a print, or any output off the window's
    // thread); pixels on the window's thread take none, and their vectors are not asked for.
    bool playsVectors() const { return m_playsVectors; }
    struct Picture
    {
        QString name;                  // as the user knows it
        std::function<bool()> pending; // what it was asked is under way
        std::function<QString()> why;  // once made: why the output is drawn without it; empty: it is not
    };
    // A picture of the output, told once for each key (its parts) in each round: what the
    // output is drawn with is what its last round drew (a picture read from its backup in
    // place of a first refused one is drawn, the refused one is not).
    void add(const void* key, Picture picture);
    // It lacked something, asked for now: the output is looked over again once it came.
    void lacked() { ++m_lacked; }
    // The output takes the picture's drawing at these pixels; `lowered`, once it is made, says
    // why the output draws it at lower resolution (empty: it does not). Whether it is asked for
    // the first time in this output (a drawing that could not be made is not asked again: its
    // last good drawing stands).
    bool firstAsk(const void* key, const QSize& pixels, std::function<QString()> lowered = {});
    // Done when the output has been drawn (what it held is let go).
    void whenDrawn(std::function<void()> done) { m_whenDrawn.push_back(std::move(done)); }

    // ---- the output's rounds
    void beginRound();
    bool lackedAnything() const { return m_lacked > 0; }
    bool anyPending() const;
    // The pictures this round drew.
    int pictures() const { return int(m_pictures.size()); }
    // The pictures the output is drawn without, or at lower resolution than its own, and why.
    struct Missing
    {
        QString name;
        QString why;
        bool lowered = false; // drawn, at lower resolution
    };
    std::vector<Missing> leftOut() const;

private:
    using DrawingKey = std::pair<const void*, std::pair<int, int>>;

    PictureWork::StopPtr m_stop;
    bool m_playsVectors = true;
    std::map<const void*, Picture> m_pictures; // this round's
    std::set<DrawingKey> m_drawingsAsked;
    std::map<DrawingKey, std::function<QString()>> m_drawingsTaken; // this round's
    std::vector<std::function<void()>> m_whenDrawn;
    int m_lacked = 0;
};

} // namespace sw
