#include "import/TocSource.h"

namespace sw {

TocSource::~TocSource() = default;

} // namespace sw
