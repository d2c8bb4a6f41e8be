#pragma once
// What the user is told of picture files not placed (a grid's cell clicked,
// files dropped on a canvas or a well): the files by their names, not their
// folders, and why; one sentence when one why is theirs, else each file on a
// line with its own.
#include <QString>

#include <vector>

class QWidget;

namespace sw {

struct FileNotPlaced
{
    QString path;
    QString why; // a refusal's reason ("unsupported picture format")
};

// Nothing for none; the alert goes by `name` (DialogRunner).
void tellFilesNotPlaced(const std::vector<FileNotPlaced>& files, const QString& name, QWidget* window);

} // namespace sw
