#pragma once
// The walk that finds the files below a folder for the picture importers, and
// the picture files among them (sw::isPictureFile, as the folder browser lists).
//
// The walk follows symbolic links but enters each folder once (by its real
// path), so a link back up the tree or two links to one folder cannot make it
// loop or list a picture twice through the same folder.

#include <QString>
#include <QStringList>

namespace sw::PictureFiles {

// Every file below the folder, at any depth, as paths relative to it, in the
// order the file system lists them (a folder's files before its subfolders'),
// hidden names included. Empty for a folder that cannot be read.
QStringList filesBelow(const QString& folder);

// The paths below the folder, at any depth and folders too, named as picture files, relative to it.
QStringList picturesBelow(const QString& folder);

} // namespace sw::PictureFiles
