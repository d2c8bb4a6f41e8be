#pragma once
// Qt's plug-ins of a kind ("printsupport", "imageformats") loaded on a worker
// ahead of their first use: mapping and relocating them and the libraries they
// bring (CUPS with Kerberos and TLS; the image codecs) is then done off the
// main thread, and Qt's own load of each finds it already in the process.
// Nothing else changes: Qt still picks and asks its plug-ins as it would.

#include <QStringList>

namespace sw::PluginPreload {

// Any thread; returns at once. Each kind is preloaded once per process.
void start(const QStringList& kinds);

} // namespace sw::PluginPreload
