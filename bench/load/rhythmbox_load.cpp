// One load of a Rhythmbox data folder into the music library sheet's model, in a
// process of its own, so that /usr/bin/time -v sees the whole process's peak
// (bench_musicimport.cpp runs it beside Python). Prints the load's milliseconds
// and the number of tracks; exits 1 when nothing was loaded.
#include "import/MusicLibrarySheetModel.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <rhythmbox data folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    sw::MusicLibraryReader::Request request;
    request.path = folder + QStringLiteral("/no library file.xml");
    request.rhythmboxFolder = folder;
    request.stop = [] { return false; };
    QElapsedTimer timer;
    timer.start();
    MusicLibrarySheetModel model;
    model.takeLibrary(MusicLibrarySheetModel::load(request));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!model.hasPlaylists())
        return 1;
    std::printf("%.1f %lld\n", ms, qlonglong(model.library()->tracks.size()));
    return 0;
}
