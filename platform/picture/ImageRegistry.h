#pragma once
// The process-wide registry of named images. A name says where a picture came
// from (see the picture reference strings of the model) and lets every holder
// of that name share one image. The registry does not keep images alive: a
// name lives exactly as long as some holder keeps its image, and goes when the
// last one lets go. Main thread only.

#include <QString>

#include <memory>

namespace sw {

class Image;

class ImageRegistry
{
public:
    // The image registered under the name; else a bundled interface image of
    // that name (resources "Images/<name>", with or without one of the usual
    // extensions), which is then registered; else null.
    static std::shared_ptr<Image> imageNamed(const QString& name);
    // Only what is registered: no bundled fallback.
    static std::shared_ptr<Image> registeredImage(const QString& name);
    // The bundled file imageNamed() would read; empty when there is none. Names
    // that are no plain file name never leave the images folder.
    static QString bundledImagePath(const QString& name);

    // Number of living named images.
    static int count();
    // Takes every name away (tests); the images live on without one.
    static void reset();

private:
    friend class Image;
    static bool add(Image* image, const QString& name);
    static void remove(const Image* image, const QString& name);
};

} // namespace sw
