#pragma once
// The old place of this header, kept so code written against it still builds; the
// definitions live in platform/.
#include "platform/byte_sink.h"
