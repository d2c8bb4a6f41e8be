#include "CanvasCommandStub.h"
