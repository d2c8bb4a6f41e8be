#pragma once
// The actions every window answers itself: performClose:, performMiniaturize:
// and performZoom:.
#include <QString>

class QObject;

namespace sw::WindowResponder {

bool respondsTo(const QObject* object, const QString& selector);
bool perform(QObject* object, const QString& selector);

} // namespace sw::WindowResponder
