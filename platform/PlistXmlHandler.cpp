#include "platform/PlistXmlHandler.h"

namespace sw {

PlistXmlHandler::~PlistXmlHandler() = default;

} // namespace sw
